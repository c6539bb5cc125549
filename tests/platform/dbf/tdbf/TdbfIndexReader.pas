{ Reads the production index of a table with Free Pascal's TDbf, the way another dBase
  program would: every tag walked in its order from both ends (deleted rows included),
  then keys sought.

    TdbfIndexReader <folder> <table> <rows walked from each end, 0: all>
                    [<tag>:<hex bytes> | <tag>=<number>] ...

  Prints "tag <name> <expression>", "walk <record numbers...>" (from the first key) and
  "back <record numbers...>" (from the last key) per tag, then "seek <argument> <record
  number, 0 when not found>" per argument; "error <text>" and exit code 1 when the table
  or its index cannot be read. }
program TdbfIndexReader;

{$mode objfpc}{$H+}

uses
  SysUtils, Classes, Variants, db, dbf, dbf_common, dbf_idxfile;

function BytesOfHex(const Hex: string): RawByteString;
var
  I: Integer;
begin
  SetLength(Result, Length(Hex) div 2);
  for I := 1 to Length(Result) do
    Result[I] := Chr(StrToInt('$' + Copy(Hex, 2 * I - 1, 2)));
end;

// One line of record numbers in tag order, from the first key on or from the last back.
procedure Walk(Table: TDbf; const Caption: string; Forward: Boolean; Limit: Integer);
var
  Count: Integer;
begin
  Write(Caption);
  Count := 0;
  if Forward then Table.First else Table.Last;
  while not (Forward and Table.EOF) and not (not Forward and Table.BOF)
        and ((Limit = 0) or (Count < Limit)) do
  begin
    Write(' ', Table.PhysicalRecNo);
    Inc(Count);
    if Forward then Table.Next else Table.Prior;
  end;
  WriteLn;
end;

procedure WalkTags(Table: TDbf; Limit: Integer);
var
  Tag: TDbfIndexDef;
  I: Integer;
begin
  for I := 0 to Table.IndexDefs.Count - 1 do
  begin
    Tag := Table.IndexDefs.Items[I];
    WriteLn('tag ', Tag.Name, ' ', Tag.Expression);
    Table.IndexName := Tag.Name;
    Walk(Table, 'walk', True, Limit);
    Walk(Table, 'back', False, Limit);
  end;
end;

procedure Seek(Table: TDbf; const Argument: string);
var
  At: Integer;
  Found: Boolean;
  Key: RawByteString;
begin
  At := Pos(':', Argument);
  if At > 0 then
  begin
    // The key's bytes as stored: a string variant would be recoded from the system's page.
    Table.IndexName := Copy(Argument, 1, At - 1);
    Key := BytesOfHex(Copy(Argument, At + 1, MaxInt));
    Found := Table.SearchKeyPChar(PChar(Key), stEqual, False);
  end else begin
    At := Pos('=', Argument);
    Table.IndexName := Copy(Argument, 1, At - 1);
    Found := Table.SearchKey(StrToFloat(Copy(Argument, At + 1, MaxInt)), stEqual, False);
  end;
  if Found then
    WriteLn('seek ', Argument, ' ', Table.PhysicalRecNo)
  else
    WriteLn('seek ', Argument, ' 0');
end;

var
  Table: TDbf;
  I: Integer;
begin
  DefaultFormatSettings.DecimalSeparator := '.';
  Table := TDbf.Create(nil);
  try
    try
      Table.FilePathFull := IncludeTrailingPathDelimiter(ParamStr(1));
      Table.TableName := ParamStr(2);
      Table.ReadOnly := True;
      Table.ShowDeleted := True;
      Table.Open;
      WalkTags(Table, StrToInt(ParamStr(3)));
      for I := 4 to ParamCount do
        Seek(Table, ParamStr(I));
      Table.Close;
    except
      on E: Exception do
      begin
        WriteLn('error ', E.Message);
        ExitCode := 1;
      end;
    end;
  finally
    Table.Free;
  end;
end.

// The source of the targets that build the shared precompiled headers; the headers are all they hold.

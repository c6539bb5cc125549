#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace vorn {

// What the contribution rules read of a person's questionnaire (anket.dbf).
struct Questionnaire
{
    QString pol;   // "МУЖСКОЙ" or "ЖЕНСКИЙ" as stored; may be anything else
    QDate d_birth; // blank (invalid) when not known

    // An empty birth date reads as 30.12.1899.
    int birthYear() const;
};

class Questionnaires
{
public:
    virtual ~Questionnaires() = default;
    // The questionnaire of the person `num`.
    virtual std::optional<Questionnaire> find(qint64 num) const = 0;
};

} // namespace vorn

#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace vorn {

// The print records of ADV-1, ADV-2, ADV-3 and ADV-8 packets, one per document. Texts hold at
// most the width noted (the readers cut them); dates are kept as the packet wrote them. A
// record's variables are its field names; a block's fields are named as the block's members,
// the address blocks with the prefix "r_" or "f_" before them.

// Birth date and birthplace; the numbers are set only for a special (partly known) date.
struct AdvBirth {
    QString d_birth; // 10
    int d_b_y = 0;
    int d_b_m = 0;
    int d_b_d = 0;
    QString punkt;   // 40
    QString rayon;   // 40
    QString region;  // 40
    QString country; // 40
};

struct AdvPerson {
    QString family; // 35
    QString name;   // 30
    QString father; // 35
    QString pol;    // 1
    QString snils;  // 14
    AdvBirth birth;
};

struct AdvAddress {
    QString index;   // 6
    QString country; // 40
    QString region;  // 50
    QString rayon;   // 50
    QString gorod;   // 50
    QString punkt;   // 50
    QString street;  // 50
    QString dom;     // 20
    QString korp;    // 20
    QString flat;    // 20
    QString adres;   // 200, the address as one text when the packet gives it so
};

// Citizenship, the registration (r_) and actual (f_) addresses and the telephone.
struct AdvResidence {
    QString grajdan; // 40
    AdvAddress r;
    AdvAddress f;
    QString telefon; // 20
};

// "ОТМЕНЕНО" where an application cancels the patronymic or the birthplace.
struct AdvCancelMarks {
    QString otm_otch; // 10
    QString otm_mest; // 10
};

// The identity document.
struct AdvIdentity {
    QString tip_dok; // 15
    QString ser1;    // 8
    QString ser2;    // 8
    QString nomer;   // 8
    QString d_vid;   // 10
    QString kem_vid; // 80
};

struct TAdv1 {
    AdvPerson person;
    AdvResidence residence;
    AdvIdentity identity;
    QString d_zapol; // 10
};

struct TAdv2 {
    QString family_s; // 35, the new name
    QString name_s;   // 30
    QString father_s; // 35
    QString family;   // 35, the name on the insurance certificate
    QString name;     // 30
    QString father;   // 35
    QString pol;      // 1
    QString snils;    // 14
    AdvCancelMarks cancelled;
    AdvBirth birth;
    AdvResidence residence;
    AdvIdentity identity;
    QString d_zapol; // 10
};

struct TAdv3 {
    AdvPerson person; // as on the insurance certificate
    QString family_s; // 35, the changed data
    QString name_s;   // 30
    QString father_s; // 35
    QString pol_s;    // 1
    AdvBirth birth_s; // its variables end in "_s": d_birth_s, d_b_y_s, ..., country_s
    AdvCancelMarks cancelled;
    AdvResidence residence;
    AdvIdentity identity;
    QString d_zapol; // 10
};

struct TAdv8 {
    AdvPerson person;
    AdvAddress r; // the last place of residence
    AdvIdentity identity;
    QString d_dead;  // 10
    QString n_akt;   // 20
    QString d_akt;   // 10
    QString d_zapol; // 10
};

// The window's lists of these records, in packet order.
struct AdvLists {
    QList<TAdv1> Adv1Records;
    QList<TAdv2> Adv2Records;
    QList<TAdv3> Adv3Records;
    QList<TAdv8> Adv8Records;
};

// The variable of that name (without regard to case): texts as text, the birth date numbers as
// whole numbers; nothing for a name the record lacks.
std::optional<QVariant> adv1Value(const TAdv1& record, const QString& name);
std::optional<QVariant> adv2Value(const TAdv2& record, const QString& name);
std::optional<QVariant> adv3Value(const TAdv3& record, const QString& name);
std::optional<QVariant> adv8Value(const TAdv8& record, const QString& name);

} // namespace vorn

#pragma once

#include "import/PacketLoader.h"

#include <QDate>

namespace vorn {

// The employer's register of voluntary contributions (DSV-3, "РЕЕСТР_ДСВ_РАБОТОДАТЕЛЬ"): one
// register per packet, its own data in the inventory's `РеестрДСВ`, its employees the packet's
// documents, into dsv3.dbf and dsv3zl.dbf. A register is known by its payment order's number
// and date; a replaced one keeps its number and gets exactly the packet's employees. Numbers are
// stored in the one form; a register with a number that is none is not loaded.
class Dsv3Loader final : public PacketLoader {
public:
    explicit Dsv3Loader(const ImportRun& run);

private:
    // A date the packet does not give stays blank.
    struct Register {
        QDate d_pl;
        QString nom_pl;
        QDate d_isp;
        QDate d_reestr;
        int rows = 0;
        double sum1 = 0;
        double sum2 = 0;
    };
    struct Employee {
        QString snils;
        PersonName name;
        double sum1 = 0;
        double sum2 = 0;
    };

    bool load() override;
    QString lineNumber() const override;

    void readRegister(const XmlNode& block);
    // False when a number of the register is no insurance number: nothing of it is written.
    bool readEmployees();
    // Stands on the register of the same payment order, when there is one.
    bool findRegister();
    void write(bool replacing);

    Register m_register;
    QList<Employee> m_employees;
    int m_position = 0; // of the employee being read or written
};

} // namespace vorn

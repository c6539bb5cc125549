#pragma once

#include "refbooks/KladrImport.h"

#include <QString>
#include <memory>

namespace vorn {

// Rebuilds the templates of the birthplace dictionaries (m_region, m_rayon, m_punkt) in
// the program's template folder from the published classifier: the name alone of every
// region, and of the districts, and of the cities and localities, of the chosen regions;
// each name once, in the order the classifier first gives it. The tables take the layout
// the program's table descriptions give them, and their `name` tag from there when a base is
// made of them.
class BirthplaceDictionaries {
public:
    // Removes the templates' index files and makes the three tables anew, empty and held
    // exclusively. Throws DbfError when one is in use elsewhere or a file cannot go.
    explicit BirthplaceDictionaries(const QString& etalonFolder);
    ~BirthplaceDictionaries();
    BirthplaceDictionaries(const BirthplaceDictionaries&) = delete;
    BirthplaceDictionaries& operator=(const BirthplaceDictionaries&) = delete;

    // Fills the tables and leaves them without index files.
    void fill(KladrImport& source, const KladrRegions& regions, const KladrImport::Step& step = {});

private:
    class Dictionary;
    std::unique_ptr<Dictionary> m_localities;
    std::unique_ptr<Dictionary> m_districts;
    std::unique_ptr<Dictionary> m_regions;
};

} // namespace vorn

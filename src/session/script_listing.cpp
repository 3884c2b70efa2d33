#include "session/script_listing.h"

#include <QDir>

namespace velmora {

std::vector<std::string> listScripts(const std::string& folder)
{
    // A name filter of QDir matches without regard to case unless told otherwise.
    const QDir dir(QString::fromLocal8Bit(folder.data(), qsizetype(folder.size())), "*.ovl",
                   QDir::Name | QDir::IgnoreCase, QDir::Files);
    std::vector<std::string> names;
    for (const QString& name : dir.entryList())
        names.push_back(name.toLocal8Bit().toStdString());
    return names;
}

} // namespace velmora

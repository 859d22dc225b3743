#pragma once
#include "foundation/files/File.h"

#include <set>
#include <string>

namespace Tovu {

// STAND-IN for the takeable objects' global set of activated type names and
// its progress sub-record, until the takeables are built: the progress
// record reads and writes the set only through these two functions, which
// the takeables' own statics replace one for one.
namespace StandInActivatedTypes {

inline std::set<std::string>& Types()
{
    static std::set<std::string> s_types;
    return s_types;
}

// The number of names, then one name per line in the set's order; no
// comment lines.
inline bool SaveActivatedTypes(File& file)
{
    bool isWritten = file.WriteInteger(static_cast<int>(Types().size()));
    for (const std::string& name : Types())
        isWritten = isWritten && file.Write(name);
    return isWritten;
}

// Empties the set, then reads the record. A count of 0 or less reads no
// names; names read before a failure stay in the set.
inline bool LoadActivatedTypes(File& file)
{
    Types().clear();
    int count = 0;
    if (!file.GetInteger(count)) {
        file.ReportError("Expected number of activated types");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!file.GetDataLine(name)) {
            file.ReportError("Expected activated type name");
            return false;
        }
        Types().insert(name);
    }
    return true;
}

}

}

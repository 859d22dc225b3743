#pragma once
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Tovu {

// The four bytes of value, least significant first.
inline std::string U32(uint32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(value >> shift));
    return bytes;
}

// One member of a glue archive built by a test.
struct GlueMember {
    std::string name;
    std::string data;
};

// The bytes of a glue archive holding members in this order: the count,
// the directory's offset, the members' bytes, then the directory.
inline std::string ArchiveBytes(const std::vector<GlueMember>& members)
{
    std::string data;
    std::string directory;
    for (const GlueMember& member : members) {
        data += member.data;
        directory += U32(static_cast<uint32_t>(member.name.size())) + member.name +
                     U32(static_cast<uint32_t>(member.data.size()));
    }
    return U32(static_cast<uint32_t>(members.size())) + U32(8 + static_cast<uint32_t>(data.size())) + data +
           directory;
}

// A whole file's bytes written or read at a path used as it stands.
inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}

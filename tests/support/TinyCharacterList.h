#pragma once
#include "foundation/core/Singleton.h"
#include "scene/characters/SingleCharacterManager.h"
#include "tools/common/Md2Writer.h"

#include <string>
#include <vector>

namespace Tovu {

// Writes "tiny.md2" (one triangle, frames "stand01" and "walk01") and a
// character list "charlist.txt" naming it into dir (anything with
// Write(name, bytes): a TestTempDir, LevelFiles), which must be File's root,
// with one skinless MD2 character for each id. The manager is loaded from
// it; false when it refuses the list.
template <class Dir>
bool LoadTinyCharacterList(const Dir& dir, const std::vector<std::string>& ids)
{
    Md2WriterMesh mesh;
    mesh.vertexCount = 3;
    mesh.texCoords = {0, 0, 255, 0, 0, 255};
    mesh.triangles.push_back({{0, 1, 2}, {0, 1, 2}});
    Md2WriterPacket fan;
    fan.isFan = true;
    fan.vertices = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}};
    mesh.packets.push_back(fan);
    for (const char* name : {"stand01", "walk01"})
        mesh.frames.push_back({name, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {}});
    const std::vector<uint8_t> bytes = EncodeMd2(mesh);
    dir.Write("tiny.md2", std::string(bytes.begin(), bytes.end()));

    std::string list = "// File version\n11\n\n// meshes\n1\ntiny.md2\n0\n// characters\n" +
                       std::to_string(ids.size()) + "\n";
    for (const std::string& id : ids)
        list += id + "\nmd2\ntiny.md2\n0\n";
    dir.Write("charlist.txt", list);
    return Singleton<SingleCharacterManager>::Instance()->Load("charlist.txt");
}

}

#include "zoo/controls/PlayerKeymap.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileSystem.h"
#include "engine/core/SingleEngine.h"
#include "world/controls/ControlStyle.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace Tovu {

namespace {

// The key file's path is used as it stands, so the data root is set aside
// while it is read.
class RootSetAside {
public:
    RootSetAside() : m_root(File::GetRoot()) { File::SetRoot(""); }
    ~RootSetAside() { File::SetRoot(m_root, "/"); }
    RootSetAside(const RootSetAside&) = delete;
    RootSetAside& operator=(const RootSetAside&) = delete;

private:
    std::string m_root;
};

}

std::string GetPlayerKeymapPath(int player)
{
    const std::string key = "keymap_player_" + std::to_string(player);
    return GetSaveDir() + Singleton<SingleEngine>::Instance()->GetConfigValue(key);
}

SharedPtr<Keymap> LoadPlayerKeymap(int player, ControlStyle* style)
{
    SharedPtr<Keymap> keymap(new Keymap);
    keymap->SetControlStyle(style);
    const std::string path = GetPlayerKeymapPath(player);
    // Most players never write a key file: its absence is no fault.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return keymap;
    RootSetAside plainPath;
    keymap->Load(path);
    return keymap;
}

}

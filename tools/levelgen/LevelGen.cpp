// Writes the demo data's rooms and levels: the room files, and the
// level-factory files (".tovu2") that build the demo level and a new
// player's zoo worker by worker. Both are described by the tables below; a
// level grows by new lines in its entry, never by editing a written file.
//
// Usage: tovu-levelgen OUTPUT_FOLDER [DATA_FOLDER...]
//   Room and level files left in the output folder by an earlier run are
//   removed first. Every lighting and scenery file a room names must be in
//   one of the data folders (the generated scenery), and every room a level
//   names must be described here; otherwise nothing is written and the tool
//   fails.
#include "foundation/files/File.h"
#include "tools/common/ToolFile.h"
#include "tools/levelgen/LevelFiles.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace Tovu {
namespace LevelGen {

namespace {

constexpr bool kOutdoors = true;

// Name, lighting, scenery, outdoors, fog density.
const RoomSpec kRooms[] = {
    // The zoo: the fenced ground under the sky. Outdoors the sky lights the
    // room; its own light set is loaded all the same.
    {"zoo0.room", "zoo.lite", "zoo-ground.comp", kOutdoors, 0},
    // The zoo's second room, the meadow through the gateway on the east of
    // the first.
    {"zoo1.room", "zoo.lite", "zoo-meadow.comp", kOutdoors, 0},
    // What an "add_room" worker without names builds: the plain zoo ground,
    // so that such a level still has somewhere to stand.
    {"empty.room", "Normal.lite", "zoo-ground.comp", kOutdoors, 0},
};

// A "portal" game object: its sphere, then the id of the object whose
// place and turn whoever touches it takes.
WorkerSpec Portal(int id, int roomId, float x, float y, float z, float radius, int destinationId)
{
    return AddGameObject(id, "portal", roomId,
                         {Comment("Portal b. sphere"), Comment("Sphere x, y, z, r"), Float(x), Float(y), Float(z),
                          Float(radius), Comment("Portal destination ID"), Integer(destinationId)});
}

// A "portaldest" game object: where a portal puts who touches it, turned
// by the rotations (degrees).
WorkerSpec PortalDestination(int id, int roomId, float x, float y, float z, float yRotation)
{
    return AddGameObject(id, "portaldest", roomId,
                         {Comment("Translation x, y, z"), Float(x), Float(y), Float(z), Comment("Rotation x, y, z"),
                          Float(0), Float(yRotation), Float(0)});
}

// The gateways between rooms 0 and 1 (the scenery's gateways at x 16 and
// -16, z 5): a portal in each, and a landing place four steps inside the
// other room's gateway, clear of its portal so that nobody is sent
// straight back.
std::vector<WorkerSpec> Gateways()
{
    return {
        Portal(101, 0, 16, 1, 5, 1.2f, 104),
        PortalDestination(102, 0, 12, 1, 5, 0),
        Portal(103, 1, -16, 1, 5, 1.2f, 102),
        PortalDestination(104, 1, -12, 1, 5, 0),
    };
}

std::vector<WorkerSpec> operator+(std::vector<WorkerSpec> a, const std::vector<WorkerSpec>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The body-part meshes of a grown pet of the species, in the pet's skin.
std::vector<std::string> Grown(const std::string& species, int skin)
{
    std::vector<std::string> meshes;
    for (const char* part : {"arms", "body", "ears", "head", "legs", "tail"})
        meshes.push_back(species + "-" + part + "-" + std::to_string(skin));
    return meshes;
}

WorkerSpec Egg(int id, int roomId, const std::string& egg, const std::string& species, int skin, float x, float z)
{
    return AddPet({roomId, {{egg}, Grown(species, skin)}, 0, false, 1.0f, id, x, z, 0});
}

WorkerSpec GrownPet(int id, int roomId, const std::string& egg, const std::string& species, int skin, float x,
                    float z, float yRotation)
{
    return AddPet({roomId, {{egg}, Grown(species, skin)}, 1, false, 1.0f, id, x, z, yRotation});
}

// A dinosaur: its own egg, unlike every pet's, then the one dinosaur mesh.
WorkerSpec Dinosaur(int id, int roomId, int stage, float x, float z)
{
    return AddPet({roomId, {{"dino-egg"}, {"dinosaur"}}, stage, true, 1.0f, id, x, z, 0});
}

// The eggs, pets and fruit trees of a level (the trees last).
std::vector<WorkerSpec> Living(const std::vector<WorkerSpec>& workers)
{
    return workers;
}

// The first zoo's furniture in room 0: crates, a stone block and a ramp
// west of the paths, a fence with a gate in it to the north, a rock, the
// pencil, and the two-storey pet house (its roof a third "storey") east of
// the paths, its doorway facing the east-west path, on flat ground clear of
// the hills and of the keeper's way to the eggs.
std::vector<WorkerSpec> Furniture()
{
    const std::vector<Value> unlockedGate = {Comment("Lock solid name"), Text("gate-lock.comp"),
                                             Comment("Locked flag"), Integer(0)};
    std::vector<WorkerSpec> furniture = {
        AddSolidObject(201, "pet-block", 0, -4, -4, 0, "block-crate.comp"),
        AddSolidObject(202, "pet-block", 0, -5, -4, 90, "block-crate.comp"),
        AddSolidObject(203, "pet-block", 0, -4, -5, 0, "block-stone.comp"),
        AddSolidObject(204, "ramp", 0, -4, -3, 180, "ramp.comp"),
    };
    for (int i = 0; i < 3; ++i)
        furniture.push_back(AddSolidObject(211 + i, "pet-fence", 0, 3.0f + i, -6, 0, "fence.comp"));
    furniture.push_back(AddSolidObject(214, "pet-gate", 0, 6, -6, 0, "gate.comp", unlockedGate));
    for (int i = 0; i < 3; ++i)
        furniture.push_back(AddSolidObject(215 + i, "pet-fence", 0, 7.0f + i, -6, 0, "fence.comp"));
    furniture.push_back(AddSolidObject(221, "pet-rock", 0, -8, 3, 0, "rock.comp"));
    furniture.push_back(AddPencil(231, 0, 2, 3));
    furniture.push_back(AddDoorway(241, 0, 12, -1, "doorway.comp"));
    furniture.push_back(AddHouseStorey(0, 12, 0, -1, 251, 252, "house-inside-ground.comp", {"house-ground.comp"}));
    furniture.push_back(AddHouseStorey(0, 12, 0, -1, 252, 253, "house-inside-upper.comp", {"house-upper.comp"}));
    // The roof, a storey of its own: it turns see-through over the keeper
    // on either floor.
    furniture.push_back(AddHouseStorey(0, 12, 0, -1, 253, -1, "house-inside-roof.comp", {"house-roof.comp"}));
    return furniture;
}

// The shop's way in: the building "shop-front.comp" (a "pet-doorway",
// scenery that is met but never carried) on flat ground north of the
// east-west path and west of the crossing, its doorway facing the path
// and the camera, and in its doorway's porch the invisible sphere of the
// "pet-shop-door" that opens the shop. The sphere lies well inside the
// porch, so that the keeper opens the shop only by stepping into the
// doorway, never by walking past along the path; he leaves the shop
// towards +z, out of the doorway and back to the path.
constexpr float kShopX = -5.5f;
constexpr float kShopZ = 0;

std::vector<WorkerSpec> ShopFront()
{
    return {
        AddDoorway(271, 0, kShopX, kShopZ, "shop-front.comp"),
        AddGameObject(272, "pet-shop-door", 0,
                      {Comment("Target bounding sphere"), Comment("Sphere x, y, z, r"), Float(kShopX),
                       Float(0.9f), Float(kShopZ + 0.9f), Float(0.7f)}),
    };
}

// The demo level's blocks, each room's out of the way of its demo script
// (three units or more from every walk the script asks for) and off the
// hills: crates and a stone block, fences and rocks, which the keeper and
// the pets walk round.
std::vector<WorkerSpec> DemoFurniture()
{
    return {
        // The zoo ground: a stack of crates and a stone block west of the
        // paths, a fence along the egg's corner in the north-east, a rock.
        AddSolidObject(201, "pet-block", 0, -9, 0, 0, "block-crate.comp"),
        AddSolidObject(202, "pet-block", 0, -10, 0, 90, "block-crate.comp"),
        AddSolidObject(203, "pet-block", 0, -9, 1, 0, "block-stone.comp"),
        AddSolidObject(204, "pet-fence", 0, 9, 9, 0, "fence.comp"),
        AddSolidObject(205, "pet-fence", 0, 10, 9, 0, "fence.comp"),
        AddSolidObject(206, "pet-fence", 0, 11, 9, 0, "fence.comp"),
        AddSolidObject(207, "pet-rock", 0, -7, 2, 0, "rock.comp"),
        // The meadow: a fence in the south, a rock by the tree, crates in
        // the south-west corner.
        AddSolidObject(211, "pet-fence", 1, 5, 11, 0, "fence.comp"),
        AddSolidObject(212, "pet-fence", 1, 6, 11, 0, "fence.comp"),
        AddSolidObject(213, "pet-fence", 1, 7, 11, 0, "fence.comp"),
        AddSolidObject(214, "pet-rock", 1, 11, 0, 0, "rock.comp"),
        AddSolidObject(215, "pet-block", 1, -10, 10, 0, "block-crate.comp"),
        AddSolidObject(216, "pet-block", 1, -9, 10, 0, "block-stone.comp"),
        // The zoo ground again: crates east of the start, a rock by the
        // north-east corner.
        AddSolidObject(221, "pet-block", 2, 10, -3, 0, "block-crate.comp"),
        AddSolidObject(222, "pet-block", 2, 11, -3, 90, "block-crate.comp"),
        AddSolidObject(223, "pet-block", 2, 10, -2, 0, "block-stone.comp"),
        AddSolidObject(224, "pet-rock", 2, 8, 9, 0, "rock.comp"),
        // The meadow again: a fence in the south-east, crates and a rock in
        // the west.
        AddSolidObject(231, "pet-fence", 3, 8, 10, 0, "fence.comp"),
        AddSolidObject(232, "pet-fence", 3, 9, 10, 0, "fence.comp"),
        AddSolidObject(233, "pet-fence", 3, 10, 10, 0, "fence.comp"),
        AddSolidObject(234, "pet-block", 3, -9, -5, 0, "block-crate.comp"),
        AddSolidObject(235, "pet-block", 3, -9, -6, 90, "block-crate.comp"),
        AddSolidObject(236, "pet-rock", 3, -11, 1, 0, "rock.comp"),
    };
}

// Each level-factory file and its workers, in the order the factory runs
// them. The last room a worker adds is the current one, and the keeper the
// "add-pet-player" worker makes is put in it until the running zoo brings
// it into room 0. Trees and pets keep off the paths (the north-south arm at
// x -1.25 to 1.25, the east-west arm at z 3.75 to 6.25) and the hills; a
// tree's fruit falls on flat ground two units round its trunk.
std::vector<LevelSpec> Levels()
{
    return {
        // The attract mode's level: it moves the keeper into one of four
        // rooms at random, so it has four (the zoo's two, twice), each with
        // something to watch: grown pets, an egg or two, fruit trees and
        // blocks, and a dinosaur in the meadow.
        {"demo.tovu2",
         std::vector<WorkerSpec>{AddRoom({"zoo0.room", "zoo1.room", "zoo0.room", "zoo1.room"}),
                                 AddPetPlayer({"keeper"})} +
             Gateways() + DemoFurniture() +
             Living({GrownPet(5000, 0, "kn-egg1", "rabbit", 1, 4, -2, 30),
                     GrownPet(5001, 0, "kn-egg2", "cat", 2, -5, 9, 200), Egg(5002, 0, "kn-egg3", "dog", 3, 6, 10),
                     GrownPet(5003, 1, "kn-egg1", "sqirrel", 4, -4, -6, 90), Dinosaur(5004, 1, 1, 10, 8),
                     GrownPet(5005, 2, "kn-egg2", "dog", 5, 5, -6, 120), Egg(5006, 2, "kn-egg1", "cat", 1, -9, -3),
                     GrownPet(5007, 3, "kn-egg3", "rabbit", 3, -6, -2, 300), Egg(5008, 3, "kn-egg2", "sqirrel", 2, 4, -9),
                     AddTree(401, 0, -6, -4, 0),
                     AddTree(402, 0, 8, -5, 1), AddTree(403, 1, 6, 0, 2), AddTree(404, 2, -4, 10, 3),
                     AddTree(405, 3, -12, -4, 0)})},
        // A new player's zoo; room 0 is where the game starts (the running
        // zoo makes it current and brings the keeper into it at the start
        // place), with three fruit trees of different fruit and three pets'
        // eggs near the start: a rabbit, a cat and a dog, so that the first
        // tasks are done without a dinosaur about; the dinosaur's egg waits
        // in the meadow beyond the gateway, by its fourth tree; the shop
        // stands by the path west of the crossing. Its tasks welcome the
        // player, then ask for the first building work, then bring a camera
        // and an organ into the meadow.
        {"level0.tovu2",
         std::vector<WorkerSpec>{AddRoom({"zoo0.room", "zoo1.room"}), AddPetPlayer({"keeper"}),
                                 AddTask(0, 29001, "level0-welcome-task.txt", 47),
                                 AddTask(0, 29002, "level0-build-task.txt", 47),
                                 AddTask(0, 29003, "level0-artefacts-task.txt", 47)} +
             Gateways() + Furniture() + ShopFront() +
             Living({Egg(5000, 0, "kn-egg1", "rabbit", 1, 3, 9), Egg(5001, 0, "kn-egg2", "cat", 2, 8, 11),
                     Egg(5002, 0, "kn-egg3", "dog", 3, 2, 13), Dinosaur(5003, 1, 0, 10, 8),
                     AddTree(401, 0, -6, -9, 0), AddTree(402, 0, 4, -10, 1), AddTree(403, 0, -14, 0, 2),
                     AddTree(404, 1, 6, 0, 3)})},
    };
}

const std::vector<std::string> kOwnExtensions = {".room", ".tovu2"};

// Whether one of the folders holds the file under exactly that name.
bool IsInFolders(const std::vector<std::string>& folders, const std::string& name)
{
    std::error_code error;
    for (const std::string& folder : folders) {
        if (std::filesystem::is_regular_file(std::filesystem::path(folder) / name, error))
            return true;
    }
    return false;
}

// Every name written once, every file a room names in the data, every room
// a level names described.
bool Check(const std::vector<LevelSpec>& levels, const std::vector<std::string>& dataFolders)
{
    bool isSound = true;
    std::set<std::string> names;
    auto claim = [&](const std::string& name) {
        if (!names.insert(name).second) {
            std::printf("tovu-levelgen: %s is described twice\n", name.c_str());
            isSound = false;
        }
    };
    std::set<std::string> rooms;
    for (const RoomSpec& room : kRooms) {
        claim(room.name);
        rooms.insert(room.name);
        for (const std::string& file : {room.lighting, room.scenery}) {
            if (!IsInFolders(dataFolders, file)) {
                std::printf("tovu-levelgen: %s names %s, which is not in the data\n", room.name.c_str(),
                            file.c_str());
                isSound = false;
            }
        }
    }
    for (const LevelSpec& level : levels) {
        claim(level.name);
        for (const WorkerSpec& worker : level.workers) {
            for (const std::string& room : worker.roomFiles) {
                if (!rooms.count(room)) {
                    std::printf("tovu-levelgen: %s names the room %s, which is not described\n",
                                level.name.c_str(), room.c_str());
                    isSound = false;
                }
            }
        }
    }
    return isSound;
}

int Run(const std::string& folder, const std::vector<std::string>& dataFolders)
{
    const std::vector<LevelSpec> levels = Levels();
    if (!Check(levels, dataFolders) || !ClearToolFolder("tovu-levelgen", folder, kOwnExtensions))
        return 1;
    File::SetRoot(folder, "/");
    for (const RoomSpec& room : kRooms) {
        if (!WriteRoom(room))
            return 1;
    }
    for (const LevelSpec& level : levels) {
        if (!WriteLevel(level))
            return 1;
    }
    return 0;
}

}

}
}

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty() || arguments[0].empty() || arguments[0][0] == '-') {
        std::printf("usage: tovu-levelgen OUTPUT_FOLDER [DATA_FOLDER...]\n");
        return 2;
    }
    return Tovu::LevelGen::Run(arguments[0], std::vector<std::string>(arguments.begin() + 1, arguments.end()));
}

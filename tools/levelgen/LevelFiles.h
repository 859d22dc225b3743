#pragma once
#include <string>
#include <vector>

namespace Tovu {
namespace LevelGen {

// The descriptions the level tool writes from, and their writers. Files go
// under File's root as versioned text files, value by value through File,
// in the layout the room loader and the level factory read; comment lines
// explain the values. Each writer answers false after a message when the
// file could not be written whole.

// A room file: the lighting file (loaded even outdoors), the scenery, the
// indoors value (exactly 1 is outdoors) and the fog density (kept, not
// drawn).
struct RoomSpec {
    std::string name;
    std::string lighting;
    std::string scenery;
    bool isOutdoors;
    float fogDensity;
};

bool WriteRoom(const RoomSpec& room);

// One value of a worker's record, on a line of its own; a comment line
// carries no value.
struct Value {
    enum class Kind { Integer, Float, Text, Comment };
    Kind kind;
    int integer;
    float real;
    std::string text;
};

Value Integer(int value);
Value Float(float value);
Value Text(const std::string& text);
Value Comment(const std::string& text);

// A level worker: its registered type name and its record. The room files
// it names are kept apart too, so that the tool can check them.
struct WorkerSpec {
    std::string type;
    std::vector<Value> record;
    std::vector<std::string> roomFiles;
};

// "add_room": the number of rooms, then the room file names. With none the
// factory makes its room from "empty.room".
WorkerSpec AddRoom(const std::vector<std::string>& roomFiles);
// "characters": the number of characters, then their names in the
// character list.
WorkerSpec Characters(const std::vector<std::string>& names);
// "game_objects": the object's id, type name and room id, its own record,
// then "end".
WorkerSpec AddGameObject(int id, const std::string& type, int roomId, const std::vector<Value>& record);
// "add-pet-player": the zoo's keepers, a "characters" record under the
// zoo's worker name.
WorkerSpec AddPetPlayer(const std::vector<std::string>& names);

// A pet of the zoo: its stages (stage 0 the egg; each grown stage the
// body-part meshes "<species>-<part>-<skin>", or one mesh for a
// dinosaur), the stage it starts in, whether it eats the others, its size,
// its game-object id and where it stands on the ground of its room.
struct PetSpec {
    int roomId;
    std::vector<std::vector<std::string>> stages;
    int currentStage;
    bool isCarnivore;
    float size;
    int id;
    float x, z, yRotation;
};

// "add-pet": the pet's record with new statistics, state 0, no given name
// and an empty task list, as the game writes it back.
WorkerSpec AddPet(const PetSpec& pet);
// A solid game object standing on the ground of its room, turned about y
// (degrees): its orientation, then "// Solid name" and the solid (the
// blocks, fences, rocks and ramps; a gate adds its lock and locked flag in
// the extra values).
WorkerSpec AddSolidObject(int id, const std::string& type, int roomId, float x, float z, float yRotation,
                          const std::string& solid, const std::vector<Value>& extra = {});
// The pencil: only its orientation.
WorkerSpec AddPencil(int id, int roomId, float x, float z);
// A doorway: "// Solid name" and its solid, then "// Orientation" and the
// orientation.
WorkerSpec AddDoorway(int id, int roomId, float x, float z, const std::string& solid);
// "pet-house": one storey at the place, its id, the id of the storey above
// (-1 for none), the solid whose box is its inside, and its solids.
WorkerSpec AddHouseStorey(int roomId, float x, float y, float z, int id, int nextId, const std::string& inside,
                          const std::vector<std::string>& solids);
// "add-task": a task of the room read from the task file, in the state,
// set by nobody (-1).
WorkerSpec AddTask(int roomId, int id, const std::string& taskFile, int state);
// A "pet-tree" game object: its orientation on the ground and its food
// type (0 to 3, the fruit "fruit1.comp" to "fruit4.comp").
WorkerSpec AddTree(int id, int roomId, float x, float z, int foodType);

// A level-factory file: the worker count, then each worker's type name and
// record, without comment lines of its own, as the game saves a level.
struct LevelSpec {
    std::string name;
    std::vector<WorkerSpec> workers;
};

bool WriteLevel(const LevelSpec& level);

}
}

/*
 * Turns descriptions of rooms and levels into text files, one value at a time. The builder
 * functions only assemble a WorkerSpec in memory, a type name with an ordered list of tagged
 * values, and the more specific ones extend the records of the general ones. WriteLevel later
 * walks those lists and hands each value to the File call its kind selects, while WriteRoom writes
 * its fixed fields directly. A record carries no length of its own in the file, so the order of
 * its values, its counts and its closing words must stay exactly as the reader expects.
 */
#include "tools/levelgen/LevelFiles.h"

#include "foundation/files/File.h"

#include <cstdio>

namespace Tovu {
namespace LevelGen {

namespace {

bool Open(File& file, const std::string& name)
{
    if (file.OpenWrite(name, File::kCurrentVersion))
        return true;
    std::printf("tovu-levelgen: can't create %s%s\n", File::GetRoot().c_str(), name.c_str());
    return false;
}

// Close stands first in the condition so that the file is closed even when an earlier write
// failed; success needs both.
bool Finish(File& file, bool isWritten)
{
    if (file.Close() && isWritten)
        return true;
    std::printf("tovu-levelgen: can't write %s%s\n", File::GetRoot().c_str(), file.GetName().c_str());
    return false;
}

// The kind alone decides which member is read; the others hold only the zero or empty filler set
// by the builders below.
bool WriteValue(File& file, const Value& value)
{
    switch (value.kind) {
    case Value::Kind::Integer:
        return file.WriteInteger(value.integer);
    case Value::Kind::Float:
        return file.WriteFloat(value.real);
    case Value::Kind::Text:
        return file.Write(value.text);
    case Value::Kind::Comment:
        return file.WriteComment(value.text);
    }
    return false;
}

}

Value Integer(int value)
{
    return {Value::Kind::Integer, value, 0, ""};
}

Value Float(float value)
{
    return {Value::Kind::Float, 0, value, ""};
}

Value Text(const std::string& text)
{
    return {Value::Kind::Text, 0, 0, text};
}

// The comment marks are added here, so callers pass bare words. WriteRoom bypasses this function
// and has to spell them out itself.
Value Comment(const std::string& text)
{
    return {Value::Kind::Comment, 0, 0, "// " + text};
}

// The names go in twice: into the record, which is written, and into roomFiles, which WriteLevel
// never writes. Two rooms give the record 2, first name, second name; an empty list gives just 0.
WorkerSpec AddRoom(const std::vector<std::string>& roomFiles)
{
    WorkerSpec worker{"add_room", {Integer(int(roomFiles.size()))}, roomFiles};
    for (const std::string& room : roomFiles)
        worker.record.push_back(Text(room));
    return worker;
}

WorkerSpec Characters(const std::vector<std::string>& names)
{
    WorkerSpec worker{"characters", {Integer(int(names.size()))}, {}};
    for (const std::string& name : names)
        worker.record.push_back(Text(name));
    return worker;
}

// The closing "end" is appended here, after the object's own values, so a caller's record must not
// bring one along.
WorkerSpec AddGameObject(int id, const std::string& type, int roomId, const std::vector<Value>& record)
{
    WorkerSpec worker{"game_objects", {Integer(id), Text(type), Integer(roomId)}, {}};
    worker.record.insert(worker.record.end(), record.begin(), record.end());
    worker.record.push_back(Text("end"));
    return worker;
}

// Shares the count-then-names layout of Characters and changes only the type, so a change to that
// record changes this one too.
WorkerSpec AddPetPlayer(const std::vector<std::string>& names)
{
    WorkerSpec worker = Characters(names);
    worker.type = "add-pet-player";
    return worker;
}

namespace {

// Gives six floats under two comment lines. Only the turn about y can be chosen; the x and z
// rotations are fixed at 0.
std::vector<Value> OrientationRecord(float x, float y, float z, float yRotation)
{
    return {Comment("Translation x, y, z"), Float(x), Float(y), Float(z),
            Comment("Rotation x, y, z"),    Float(0), Float(yRotation), Float(0)};
}

}

WorkerSpec AddSolidObject(int id, const std::string& type, int roomId, float x, float z, float yRotation,
                          const std::string& solid, const std::vector<Value>& extra)
{
    std::vector<Value> record = OrientationRecord(x, 0, z, yRotation);
    record.push_back(Comment("Solid name"));
    record.push_back(Text(solid));
    record.insert(record.end(), extra.begin(), extra.end());
    return AddGameObject(id, type, roomId, record);
}

WorkerSpec AddPencil(int id, int roomId, float x, float z)
{
    return AddGameObject(id, "pencil", roomId, OrientationRecord(x, 0, z, 0));
}

// Here the solid comes before the orientation, the reverse of AddSolidObject, which is why the
// record is built separately.
WorkerSpec AddDoorway(int id, int roomId, float x, float z, const std::string& solid)
{
    std::vector<Value> record = {Comment("Solid name"), Text(solid), Comment("Orientation")};
    const std::vector<Value> at = OrientationRecord(x, 0, z, 0);
    record.insert(record.end(), at.begin(), at.end());
    return AddGameObject(id, "pet-doorway", roomId, record);
}

WorkerSpec AddHouseStorey(int roomId, float x, float y, float z, int id, int nextId, const std::string& inside,
                          const std::vector<std::string>& solids)
{
    std::vector<Value> record = {Comment("Room ID"), Integer(roomId), Comment("Storey Orientation")};
    const std::vector<Value> at = OrientationRecord(x, y, z, 0);
    record.insert(record.end(), at.begin(), at.end());
    // The last value is the number of solids and must directly precede their names: one solid
    // gives 1, then its name.
    for (const Value& value : {Comment("Storey ID"), Integer(id), Comment("NEXT Storey ID"), Integer(nextId),
                               Comment("Inside solid name"), Text(inside), Integer(int(solids.size()))})
        record.push_back(value);
    for (const std::string& solid : solids)
        record.push_back(Text(solid));
    // This worker is not a game object, so its record has no "end"; the count of solids alone
    // bounds the list.
    return {"pet-house", record, {}};
}

WorkerSpec AddTask(int roomId, int id, const std::string& taskFile, int state)
{
    return {"add-task",
            {Comment("Room ID"), Integer(roomId), Comment("ID"), Integer(id), Comment("task filename"), Text(taskFile),
             Comment("task state"), Integer(state), Integer(-1)},
            {}};
}

// Builds one flat record from nested lists, each led by its count. Stages of one egg mesh and six
// body parts give 2 for the stages, then 1 and the egg's name, then 6 and the six names, with
// comment lines between. The fixed statistics, id, orientation and empty task list follow in that
// order.
WorkerSpec AddPet(const PetSpec& pet)
{
    WorkerSpec worker{"add-pet", {Comment("Room ID"), Integer(pet.roomId), Comment("num stages"),
                                  Integer(int(pet.stages.size()))},
                      {}};
    std::vector<Value>& record = worker.record;
    for (const std::vector<std::string>& stage : pet.stages) {
        record.push_back(Comment("num meshes this stage"));
        record.push_back(Integer(int(stage.size())));
        record.push_back(Comment("meshes follow"));
        for (const std::string& mesh : stage)
            record.push_back(Text(mesh));
    }
    const std::vector<Value> rest = {Comment("current stage"), Integer(pet.currentStage), Comment("carnivore"),
                                     Integer(pet.isCarnivore ? 1 : 0), Comment("size"), Float(pet.size),
                                     // New statistics: no meal yet, no affections.
                                     Comment("Pet stats"), Float(0), Float(0), Float(0), Float(0), Integer(0),
                                     Integer(0),
                                     // State 0, the pet's id, its placement.
                                     Integer(0), Integer(pet.id), Integer(1)};
    record.insert(record.end(), rest.begin(), rest.end());
    const std::vector<Value> at = OrientationRecord(pet.x, 0, pet.z, pet.yRotation);
    record.insert(record.end(), at.begin(), at.end());
    // No given name, and an empty task list.
    const std::vector<Value> tail = {Integer(0), Comment("Tasklist: size, filenames"), Integer(0),
                                     Comment("Tasklist loop pos"), Integer(0), Comment("Tasklist current pos"),
                                     Integer(0)};
    record.insert(record.end(), tail.begin(), tail.end());
    return worker;
}

WorkerSpec AddTree(int id, int roomId, float x, float z, int foodType)
{
    std::vector<Value> record = {Comment("Tree orientation")};
    const std::vector<Value> at = OrientationRecord(x, 0, z, 0);
    record.insert(record.end(), at.begin(), at.end());
    record.push_back(Comment("Food type"));
    record.push_back(Integer(foodType));
    return AddGameObject(id, "pet-tree", roomId, record);
}

bool WriteRoom(const RoomSpec& room)
{
    File file(true, File::kImplPlain);
    if (!Open(file, room.name))
        return false;
    // The chain stops at the first write that fails, and Finish still closes the file and reports
    // it.
    const bool isWritten = file.WriteComment("// Lighting file") && file.Write(room.lighting) &&
                           file.WriteComment("// Scenery") && file.Write(room.scenery) &&
                           file.WriteComment("// Indoors: 1 is outdoors, anything else indoors") &&
                           file.WriteInteger(room.isOutdoors ? 1 : 0) && file.WriteComment("// Fog density") &&
                           file.WriteFloat(room.fogDensity);
    return Finish(file, isWritten);
}

bool WriteLevel(const LevelSpec& level)
{
    File file(true, File::kImplPlain);
    if (!Open(file, level.name))
        return false;
    // The count covers workers, not values, and comes first. Once a write fails, isWritten stays
    // false and the loops run on without writing anything more.
    bool isWritten = file.WriteInteger(int(level.workers.size()));
    for (const WorkerSpec& worker : level.workers) {
        isWritten = isWritten && file.Write(worker.type);
        for (const Value& value : worker.record)
            isWritten = isWritten && WriteValue(file, value);
    }
    return Finish(file, isWritten);
}

}
}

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

bool Finish(File& file, bool isWritten)
{
    if (file.Close() && isWritten)
        return true;
    std::printf("tovu-levelgen: can't write %s%s\n", File::GetRoot().c_str(), file.GetName().c_str());
    return false;
}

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

Value Comment(const std::string& text)
{
    return {Value::Kind::Comment, 0, 0, "// " + text};
}

WorkerSpec AddRoom(const std::vector<std::string>& roomFiles)
{
    WorkerSpec worker{"add_room", {Comment("Number of rooms"), Integer(int(roomFiles.size()))}, roomFiles};
    for (const std::string& room : roomFiles)
        worker.record.push_back(Text(room));
    return worker;
}

WorkerSpec Characters(const std::vector<std::string>& names)
{
    WorkerSpec worker{"characters", {Comment("Number of characters"), Integer(int(names.size()))}, {}};
    for (const std::string& name : names)
        worker.record.push_back(Text(name));
    return worker;
}

WorkerSpec AddGameObject(int id, const std::string& type, int roomId, const std::vector<Value>& record)
{
    WorkerSpec worker{"game_objects",
                      {Comment("Game object id"), Integer(id), Comment("Type"), Text(type), Comment("Room id"),
                       Integer(roomId)},
                      {}};
    worker.record.insert(worker.record.end(), record.begin(), record.end());
    worker.record.push_back(Text("end"));
    return worker;
}

bool WriteRoom(const RoomSpec& room)
{
    File file(true, File::kImplPlain);
    if (!Open(file, room.name))
        return false;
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
    bool isWritten = file.WriteComment("// Number of workers") && file.WriteInteger(int(level.workers.size()));
    for (const WorkerSpec& worker : level.workers) {
        isWritten = isWritten && file.WriteComment("// Worker") && file.Write(worker.type);
        for (const Value& value : worker.record)
            isWritten = isWritten && WriteValue(file, value);
    }
    return Finish(file, isWritten);
}

}
}

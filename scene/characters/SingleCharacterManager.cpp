/*
 * Turns the character list into a table of meshes and a table of prototype characters, then serves
 * clones of the prototypes by id. The list is read strictly in sequence, and the meshes must come
 * first because a character looks its model up in the mesh table while it loads. Errors travel
 * upwards as false, each level adding its own message where it has one. A static initializer hooks
 * the loading into the engine's start-up.
 */
#include "scene/characters/SingleCharacterManager.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "engine/core/LoadStep.h"
#include "scene/characters/Character.h"
#include "scene/characters/CharacterMd2Chicken.h"
#include "scene/characters/CharacterMd2Regular.h"
#include "scene/models/Md2Model.h"

namespace Tovu {

namespace {

// Adapts the singleton's member function to the plain function that the start-up hook is given.
bool LoadCharacterList(const std::string& fileName)
{
    return Singleton<SingleCharacterManager>::Instance()->Load(fileName);
}

// Start-up loading reads the character list through the engine
// (SingleEngine::LoadCharacters).
const bool s_charactersPluggedIn = (GetLoadStepHooks().loadCharacters = &LoadCharacterList, true);

}

SingleCharacterManager::SingleCharacterManager() = default;

SingleCharacterManager::~SingleCharacterManager() = default;

bool SingleCharacterManager::Load(const std::string& fileName)
{
    // Cleared before the file is opened, so a list that cannot be opened leaves the manager empty.
    Clear();
    File file(true, File::kImplGlue);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Couldn't open character list file.");
        return false;
    }
    if (!LoadMeshes(file)) {
        file.ReportError("Failed to load character meshes.");
        return false;
    }
    int count = 0;
    if (!file.GetInteger(count)) {
        file.ReportError("Expected number of characters.");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!LoadCharacter(file))
            return false;
    }
    return true;
}

bool SingleCharacterManager::LoadMeshes(File& file)
{
    int count = 0;
    if (!file.GetInteger(count)) {
        file.ReportError("Expected number of MD2 meshes.");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!LoadMesh(file))
            return false;
    }
    return true;
}

bool SingleCharacterManager::LoadMesh(File& file)
{
    std::string meshName;
    if (!file.GetDataLine(meshName)) {
        file.ReportError("Expected MD2 mesh filename.");
        return false;
    }
    SharedPtr<Md2Model> model(new Md2Model);
    if (!model->Load(meshName)) {
        file.ReportError("Failed to load MD2 mesh.");
        return false;
    }
    // The table shares this model object, so the flags set below show up in the stored mesh too. A
    // file name listed twice keeps the later model.
    m_meshes[meshName] = model;

    int extraInfo = 0;
    if (!file.GetInteger(extraInfo)) {
        file.ReportError("Expected extra info flag.");
        return false;
    }
    // With any value but 1 the model keeps the flags it has after loading, and the next mesh name
    // follows directly, without flag lists.
    if (extraInfo != 1)
        return true;
    // The lists replace the model's flags rather than add to them: an animation named in neither
    // one ends in "stand" unless another is queued.
    for (int i = 0; i < model->GetNumAnimations() && i < Md2Model::kFlagCount; ++i) {
        model->SetRepeating(i, false);
        model->SetFrozen(i, false);
    }
    // Both lists have the same form, a count and then that many names, with the repeat flags
    // first. For a model that has both names, 2, "run", "stand", 0 makes those two animations loop
    // and freezes none.
    const struct {
        const char* countMissing;
        const char* nameMissing;
        void (Md2Model::*set)(int, bool);
    } kFlagLists[] = {
        {"Expected number of repeat flags.", "Expected animation name for repeat flag.", &Md2Model::SetRepeating},
        {"Expected number of freeze flags.", "Expected animation name for freeze flag.", &Md2Model::SetFrozen},
    };
    for (const auto& list : kFlagLists) {
        int names = 0;
        if (!file.GetInteger(names)) {
            file.ReportError(list.countMissing);
            return false;
        }
        for (int i = 0; i < names; ++i) {
            std::string name;
            if (!file.GetDataLine(name)) {
                file.ReportError(list.nameMissing);
                return false;
            }
            // A name the model lacks has index 0 and so flags the first
            // animation.
            const int index = model->GetAnimationIndex(name);
            // Only the first kFlagCount animations have flags. A later one is skipped without a
            // message, and CharacterMd2 applies the same bound when it asks for a flag.
            if (index < Md2Model::kFlagCount)
                (model.GetPtr()->*list.set)(index, true);
        }
    }
    return true;
}

bool SingleCharacterManager::LoadCharacter(File& file)
{
    std::string id;
    if (!file.GetDataLine(id)) {
        file.ReportError("Expected character ID.");
        return false;
    }
    // Tested before anything is created, so the first character under an id stays registered.
    if (m_characters.count(id)) {
        file.ReportError("Non-unique character ID " + id);
        return false;
    }
    std::string type;
    if (!file.GetDataLine(type)) {
        file.ReportError("Expected character type.");
        return false;
    }
    SharedPtr<Character> character = CreateCharacter(type);
    if (!character) {
        file.ReportError("Bad character type.");
        return false;
    }
    // Each type reads exactly its own data here; the next character's id has to follow right after
    // it.
    if (!character->Load(file)) {
        file.ReportError("Failed to load character " + id);
        return false;
    }
    // The prototype carries its id as its name, and the copy constructor passes it on to the
    // clones.
    character->SetName(id);
    m_characters[id] = character;
    // The map sorts by id, so this list is what preserves the order of the file.
    m_characterIds.push_back(id);
    return true;
}

SharedPtr<Character> SingleCharacterManager::GetCharacter(const std::string& id) const
{
    auto found = m_characters.find(id);
    // Cloning keeps the prototype at its starting state, so animating one copy does not disturb
    // another; the model itself stays shared.
    return found != m_characters.end() ? found->second->Clone() : SharedPtr<Character>();
}

SharedPtr<Md2Model> SingleCharacterManager::GetMesh(const std::string& fileName) const
{
    auto found = m_meshes.find(fileName);
    return found != m_meshes.end() ? found->second : SharedPtr<Md2Model>();
}

SharedPtr<Character> SingleCharacterManager::CreateCharacter(const std::string& type)
{
    if (type == "md2")
        return SharedPtr<Character>(new CharacterMd2Regular);
    if (type == "md2blinkeyes")
        return SharedPtr<Character>(new CharacterMd2Chicken);
    return SharedPtr<Character>();
}

void SingleCharacterManager::Clear()
{
    // Characters handed out earlier stay drawable, since each holds a counted reference to its
    // model.
    m_characters.clear();
    m_meshes.clear();
    m_characterIds.clear();
}

}

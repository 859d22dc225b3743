// Feeds arbitrary bytes to the moving solid reader as a versioned text
// ".move" file in memory. The data folder holds a leaf and composites for
// the file to name as its child; a moving solid that loads runs its motion
// function for a few frames (a restart between them), is placed, drawn and
// cloned.
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "foundation/math/Frustum.h"
#include "foundation/math/Matrix.h"
#include "engine/core/SingleEngine.h"
#include "scene/solids/MovingSolid.h"
#include "fuzz/SceneFuzzSupport.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Tovu::fuzz::SetUpSceneFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tovu::File file(true, Tovu::File::kImplMemory);
    static_cast<Tovu::FileImplMem*>(file.GetImpl().GetPtr())
        ->SetData(std::string(reinterpret_cast<const char*>(data), size));
    if (!file.OpenRead("fuzz.move"))
        return 0;
    Tovu::SharedPtr<Tovu::MovingSolid> moving(new Tovu::MovingSolid);
    if (!moving->LoadData(file))
        return 0;
    Tovu::SingleEngine* engine = Tovu::Singleton<Tovu::SingleEngine>::Instance();
    Tovu::Matrix identity;
    identity.SetIdentity();
    for (int frame = 0; frame < 6; ++frame) {
        engine->SetTime(engine->GetElapsedTime() + 0.4);
        if (frame == 3 && moving->GetFunction())
            moving->GetFunction()->SetTime(0);
        moving->Update();
    }
    moving->CreateBoundingSphere(identity);
    moving->CreateCollisionPolys(identity);
    Tovu::Frustum frustum;
    frustum.Update();
    moving->DrawVisible(frustum);
    moving->Clone()->Draw();
    return 0;
}

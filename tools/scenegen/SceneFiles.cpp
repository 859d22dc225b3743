/*
 * Turns descriptions of scene parts into the files that hold them. WriteLeaf and WriteComposite
 * fill scene objects and let those write themselves, while the other functions put out their
 * values one after another, with comment lines between them. Apart from WriteLeaf, which leaves
 * the file to LeafData, they go through Open, a chain of writes and Finish. The result is false
 * when a step fails, and Open and Finish also print the file's name. The chains run from left to
 * right, so the order of their terms is the order in the file.
 */
#include "tools/scenegen/SceneFiles.h"

#include "foundation/core/SharedPtr.h"
#include "foundation/files/File.h"
#include "foundation/math/Orientation.h"
#include "scene/leaves/LeafData.h"
#include "scene/leaves/TextureMethod.h"
#include "scene/solids/SolidComposite.h"

#include <cstdio>

namespace Tovu {
namespace SceneGen {

namespace {

// Passed to MakeTextureMethod by WriteLeaf, which picks one by whether the leaf names a texture.
constexpr int kRegularTexture = 1;
constexpr int kNoTexture = 4;
// Written to the file as they are; the comment line that WriteBillboard puts above the value names
// the same two numbers, so change them together.
constexpr int kBillVertical = 1;
constexpr int kBillNotVertical = 2;

// Opens a versioned text file under the root for writing, reporting when it
// cannot.
bool Open(File& file, const std::string& name)
{
    if (file.OpenWrite(name, File::kCurrentVersion))
        return true;
    std::printf("tovu-scenegen: can't create %s%s\n", File::GetRoot().c_str(), name.c_str());
    return false;
}

// Ends a file that Open has opened. isWritten is the result of the writes before it, so a failure
// among them is reported here, once for the whole file.
bool Finish(File& file, bool isWritten)
{
    // Close stands first so that the file is closed even when a write has failed.
    if (file.Close() && isWritten)
        return true;
    std::printf("tovu-scenegen: can't write %s%s\n", File::GetRoot().c_str(), file.GetName().c_str());
    return false;
}

// Writes the values alone, without their count, and stops at the first failure. The array must
// hold at least count values; a count of 0 writes nothing and succeeds.
bool WriteFloats(File& file, const float* values, int count)
{
    bool isWritten = true;
    for (int i = 0; i < count; ++i)
        isWritten = isWritten && file.WriteFloat(values[i]);
    return isWritten;
}

}

bool WriteLeaf(const LeafSpec& leaf, bool binary)
{
    LeafData data(leaf.name);
    SharedPtr<TextureMethod> method = MakeTextureMethod(leaf.texture.empty() ? kNoTexture : kRegularTexture);
    method->SetTextureNames(leaf.texture, "");
    data.SetTextureMethod(method);
    data.SetSmooth(false);
    data.SetSolid(leaf.isSolid);
    data.SetVisible(leaf.isVisible);
    for (const TovuGL::Tri& tri : leaf.mesh)
        data.AddTriangle(tri);
    // The binary form goes to the leaf's name with a b added, so it doesn't overwrite the text
    // form. The data object keeps the plain name in both cases.
    return data.Write(binary ? leaf.name + "b" : leaf.name, binary);
}

bool WriteComposite(const std::string& name, const std::vector<Placement>& children)
{
    SolidComposite composite;
    for (const Placement& child : children) {
        // Only the name and the placement of a child are written, so any
        // kind of node will do for it.
        SharedPtr<SolidComponent> node(new SolidComposite);
        node->SetName(child.file);
        // A reference, so the setters below change the node's own orientation.
        Orientation& o = node->GetOrientation();
        o.SetVertex(VertexBase(child.x, child.y, child.z));
        o.SetXRot(child.xRot);
        o.SetYRot(child.yRot);
        o.SetZRot(child.zRot);
        composite.AddComponent(node);
    }
    // The file is opened only once the composite holds all the children.
    File file(true, File::kImplPlain);
    if (!Open(file, name))
        return false;
    return Finish(file, composite.WriteComponents(file));
}

// The number of parameters isn't stored: the values simply run on until the comment line and the
// name of the decorated solid.
bool WriteAttrib(const AttribSpec& attrib)
{
    File file(true, File::kImplPlain);
    if (!Open(file, attrib.name))
        return false;
    // A failed write skips the rest of the chain, and Finish still closes the file.
    const bool isWritten = file.WriteComment("// Attribute") && file.Write(attrib.type) &&
                           file.WriteComment("// Parameters") &&
                           WriteFloats(file, attrib.parameters.data(), int(attrib.parameters.size())) &&
                           file.WriteComment("// Decorated solid") && file.Write(attrib.solid);
    return Finish(file, isWritten);
}

bool WriteLighting(const LightSpec& light)
{
    File file(true, File::kImplPlain);
    if (!Open(file, light.name))
        return false;
    // The counts must match the arrays in LightSpec, as WriteFloats can't check them. The
    // direction has three values and the four colours have four each, 19 numbers in all.
    const bool isWritten = file.WriteComment("// Global ambient light: red, green, blue, alpha") &&
                           WriteFloats(file, light.globalAmbient, 4) &&
                           file.WriteComment("// Direction the light shines from: x, y, z") &&
                           WriteFloats(file, light.direction, 3) &&
                           file.WriteComment("// Light ambient: red, green, blue, alpha") &&
                           WriteFloats(file, light.ambient, 4) &&
                           file.WriteComment("// Light diffuse: red, green, blue, alpha") &&
                           WriteFloats(file, light.diffuse, 4) &&
                           file.WriteComment("// Light specular: red, green, blue, alpha") &&
                           WriteFloats(file, light.specular, 4);
    return Finish(file, isWritten);
}

// size is half the side, so 2 stands for a square 4 units wide. The alpha flag is a fixed 1, and
// the alpha file name is written after it for every billboard.
bool WriteBillboard(const BillSpec& bill)
{
    File file(true, File::kImplPlain);
    if (!Open(file, bill.name))
        return false;
    // The alpha flag is part of the texture reference from version 3 on,
    // which every file written now has.
    const bool isWritten =
        file.WriteComment("// Texture file name") && file.Write(bill.texture) &&
        file.WriteComment("// Use alpha layer (1) or no alpha layer (0)") && file.WriteInteger(1) &&
        file.WriteComment("// Alpha layer filename") && file.Write(bill.alpha) &&
        file.WriteComment("// Half the side of the square") && file.WriteFloat(bill.size) &&
        file.WriteComment("// Upright (1) or turned with the camera (2)") &&
        file.WriteInteger(bill.isVertical ? kBillVertical : kBillNotVertical);
    return Finish(file, isWritten);
}

bool WriteMovingSolid(const MoveSpec& move)
{
    File file(true, File::kImplPlain);
    if (!Open(file, move.name))
        return false;
    // placement must hold six values, the position before the rotations. The function's parameters
    // come last, again without a count, so they run to the end of the file; with none, the file
    // ends at their comment line.
    const bool isWritten = file.WriteComment("// Moving solid") && file.Write(move.solid) &&
                           file.WriteComment("// Placement: x, y, z, rotations x, y, z") &&
                           WriteFloats(file, move.placement, 6) && file.WriteComment("// Function") &&
                           file.Write(move.function) && file.WriteComment("// Function parameters") &&
                           WriteFloats(file, move.parameters.data(), int(move.parameters.size()));
    return Finish(file, isWritten);
}

}
}

/*
 * Carries out drawing operations as fixed-function OpenGL calls on the current context. Most
 * methods change GL state that lasts until it is changed again, so the result of a draw depends on
 * the calls before it: Init once, then for each frame InitFrame, projection, camera and light,
 * then geometry. Quads and triangle lists share helpers that point GL at interleaved vertices and
 * switch the arrays off afterwards. The texture mode is also remembered on this side, because it
 * decides whether triangle lists send their own texture coordinates.
 */
#include "foundation/render/TovuGLOpenGL.h"
#include "foundation/math/VertexBase.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cstdio>

namespace Tovu {

namespace {

// Back-end state, one instance in the process whatever the number of objects.
int s_textureMode = 0;
bool s_hasShaders = false;

// Eight floats, 32 bytes: the step from one vertex's field to the same field of the next.
constexpr GLsizei kVertStride = sizeof(TovuGL::Vert);

// Translates one facade flag into its GL capability. Flags must come singly: a combination such as
// 3 (DepthTest with Lighting) matches no case and gives 0, which Enable and Disable take as
// nothing to do.
GLenum FlagToCap(unsigned flag)
{
    switch (flag) {
    case TovuGL::DepthTest:
        return GL_DEPTH_TEST;
    case TovuGL::Lighting:
        return GL_LIGHTING;
    case TovuGL::Blend:
        return GL_BLEND;
    default:
        return 0;
    }
}

// GL keeps only these addresses and reads the vertices during glDrawArrays, so verts must stay
// alive and unmoved until the draw call returns.
void PointArraysAt(const TovuGL::Vert* verts, bool withTexCoords)
{
    glVertexPointer(3, GL_FLOAT, kVertStride, &verts->x);
    glNormalPointer(GL_FLOAT, kVertStride, &verts->nx);
    if (withTexCoords)
        glTexCoordPointer(2, GL_FLOAT, kVertStride, &verts->u);
}

// Disabling an array that was never enabled is harmless in GL, so this also serves a triangle list
// drawn without texture coordinates.
void DisableArrays()
{
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}

void TovuGLOpenGL::Viewport(int x, int y, int width, int height)
{
    glViewport(x, y, width, height);
}

void TovuGLOpenGL::ClearRect(int x, int y, int width, int height, float r, float g, float b)
{
    // The clear colour is lasting GL state, so it is saved here and put back at the end.
    GLfloat oldColour[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, oldColour);
    // glClear ignores the viewport; only the scissor rectangle confines it to the given area.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(oldColour[0], oldColour[1], oldColour[2], oldColour[3]);
}

// Needs a current context, since glewInit looks up the entry points through it.
void TovuGLOpenGL::Init()
{
    if (glewInit() != GLEW_OK)
        std::printf("Failed to initialise GLEW!\n");
    s_hasShaders = glewIsSupported("GL_ARB_shading_language_100");

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Through the facade, so that its flag cache records depth testing.
    TovuGL::Enable(TovuGL::DepthTest);
    // Lets glColor drive the material's ambient and diffuse colour, so SetColour still has an
    // effect while lighting is on.
    glEnable(GL_COLOR_MATERIAL);
    // Blending is switched off behind the facade's back: its cache already
    // holds the blend flag clear after Init.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
}

void TovuGLOpenGL::InitFrame(float r, float g, float b)
{
    TovuGL::Enable(TovuGL::DepthTest);
    glClearColor(r, g, b, 1);
    // GL clears the depth buffer only while depth writing is on, so a SetDepthMask(false) must be
    // undone before the next frame starts.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Replaces the projection rather than multiplying onto it, and leaves model-view as the current
// matrix mode. Geometry nearer than 0.5 or farther than 1500 units is clipped.
void TovuGLOpenGL::SetPerspectiveProjection(float fovDegrees, float aspect)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovDegrees, aspect, 0.5, 1500.0);
    glMatrixMode(GL_MODELVIEW);
}

void TovuGLOpenGL::LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                          float upX, float upY, float upZ)
{
    // Multiplies the view onto the current matrix, so it belongs in model-view mode, straight
    // after the identity that InitFrame loads.
    gluLookAt(eyeX, eyeY, eyeZ, targetX, targetY, targetZ, upX, upY, upZ);
}

void TovuGLOpenGL::SetColour(float r, float g, float b, float a)
{
    glColor4f(r, g, b, a);
}

void TovuGLOpenGL::DrawLine(const VertexBase& from, const VertexBase& to)
{
    // GL's own attribute stack restores texturing and lighting exactly, so
    // the facade's cache of the enable flags stays true.
    const GLfloat points[6] = {from.x, from.y, from.z, to.x, to.y, to.z};
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, points);
    glDrawArrays(GL_LINES, 0, 2);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopAttrib();
}

void TovuGLOpenGL::DrawQuad(const TovuGL::Vert* verts)
{
    // A quad always sends its own texture coordinates, whatever the mode.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    PointArraysAt(verts, true);
    glDrawArrays(GL_QUADS, 0, 4);
    DisableArrays();
}

void TovuGLOpenGL::DrawTriList(const std::vector<TovuGL::Tri>& tris)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // In sphere-map mode the generated coordinates apply instead.
    const bool withTexCoords = s_textureMode == 0;
    if (withTexCoords)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (!tris.empty()) {
        // A Tri is just three packed vertices, so the whole vector reads as one run of them: 2
        // triangles give 6 vertices. The emptiness test is needed because front() on an empty
        // vector is undefined.
        PointArraysAt(tris.front().verts, withTexCoords);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(3 * tris.size()));
    }
    DisableArrays();
}

void TovuGLOpenGL::SetMatrixMode(int mode)
{
    switch (mode) {
    case 0:
        glMatrixMode(GL_MODELVIEW);
        break;
    case 1:
        glMatrixMode(GL_PROJECTION);
        break;
    case 2:
        glMatrixMode(GL_TEXTURE);
        break;
    default:
        break;
    }
}

void TovuGLOpenGL::SetIdentity()
{
    glLoadIdentity();
}

void TovuGLOpenGL::PushMatrix()
{
    glPushMatrix();
}

void TovuGLOpenGL::PopMatrix()
{
    glPopMatrix();
}

// Transformations multiply on the right, so the one issued last reaches the vertices first: after
// Translate(5, 0, 0) and Scale(2, 2, 2), the point x = 1 lands at 7.
void TovuGLOpenGL::Translate(float x, float y, float z)
{
    glTranslatef(x, y, z);
}

void TovuGLOpenGL::Scale(float x, float y, float z)
{
    glScalef(x, y, z);
}

void TovuGLOpenGL::RotateX(float degrees)
{
    glRotatef(degrees, 1, 0, 0);
}

void TovuGLOpenGL::RotateY(float degrees)
{
    glRotatef(degrees, 0, 1, 0);
}

void TovuGLOpenGL::RotateZ(float degrees)
{
    glRotatef(degrees, 0, 0, 1);
}

// Reads the top of the named stack whatever the current matrix mode is, and does not change that
// mode.
void TovuGLOpenGL::GetMatrix(int mode, float* m)
{
    switch (mode) {
    case 0:
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        break;
    case 1:
        glGetFloatv(GL_PROJECTION_MATRIX, m);
        break;
    case 2:
        glGetFloatv(GL_TEXTURE_MATRIX, m);
        break;
    default:
        break;
    }
}

void TovuGLOpenGL::PushAttrib(unsigned)
{
}

// Nothing to undo here: flags that differ arrive as ordinary Enable and Disable calls.
void TovuGLOpenGL::PopAttrib()
{
}

void TovuGLOpenGL::Enable(unsigned flag)
{
    if (const GLenum cap = FlagToCap(flag))
        glEnable(cap);
}

void TovuGLOpenGL::Disable(unsigned flag)
{
    if (const GLenum cap = FlagToCap(flag))
        glDisable(cap);
}

// Sets only the blend function; blending itself is switched by the Blend flag. With alpha 0.25 the
// result is a quarter of the new colour and three quarters of the old.
void TovuGLOpenGL::SetAlphaBlend()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Depth testing carries on when writing is off, so such geometry is still hidden by nearer
// surfaces but hides nothing itself.
void TovuGLOpenGL::SetDepthMask(bool write)
{
    glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void TovuGLOpenGL::DestroyTexture(const unsigned* id)
{
    // The caller's id keeps its old number after the deletion.
    if (id && *id != 0)
        glDeleteTextures(1, id);
}

void TovuGLOpenGL::CreateTexture(unsigned* id, bool, bool hasAlpha, int width, int height,
                                 const unsigned char* pixels)
{
    glGenTextures(1, id);
    // The new texture stays bound on return, so it replaces whatever UseTexture chose before.
    glBindTexture(GL_TEXTURE_2D, *id);
    glEnable(GL_TEXTURE_2D);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // This filter needs a full chain of mipmaps; without one GL treats the texture as incomplete
    // and does not apply it.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The texture is multiplied by the current colour and lighting.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const GLenum format = hasAlpha ? GL_RGBA : GL_RGB;
    const GLint components = hasAlpha ? 4 : 3;
    glTexImage2D(GL_TEXTURE_2D, 0, components, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    gluBuild2DMipmaps(GL_TEXTURE_2D, format, width, height, format, GL_UNSIGNED_BYTE, pixels);
}

void TovuGLOpenGL::UseTexture(unsigned id)
{
    glBindTexture(GL_TEXTURE_2D, id);
}

void TovuGLOpenGL::SetTextureMode(int mode)
{
    // Remembered for DrawTriList, which sends the vertices' own coordinates only in mode 0.
    s_textureMode = mode;
    if (mode == 0) {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    } else if (mode == 1) {
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    }
}

VertexBase TovuGLOpenGL::MouseToWorld(int x, int y)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // GL counts rows from the bottom: in a viewport 600 high, y = 100 becomes row 500.
    const GLint winY = viewport[3] - y;
    GLfloat depth = 0;
    // The depth comes from what has been drawn at that pixel, so call this after the scene is
    // drawn and while its matrices are still in place. Where nothing was drawn, the cleared depth
    // of 1 gives a point on the far plane.
    glReadPixels(x, winY, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    GLdouble modelView[16];
    GLdouble projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    GLdouble wx = 0, wy = 0, wz = 0;
    gluUnProject(x, winY, depth, modelView, projection, viewport, &wx, &wy, &wz);
    return VertexBase(static_cast<float>(wx), static_cast<float>(wy), static_cast<float>(wz));
}

void TovuGLOpenGL::GetScreenshot(unsigned char* rgb, int width, int height)
{
    // Callers size the buffer at exactly width * 3 bytes a row. GL's default
    // pack alignment of 4 would pad every row whose length is not a multiple
    // of 4 and write past the end of such a buffer, so pack tightly for this
    // read and restore the previous setting after it.
    GLint oldAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &oldAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glPixelStorei(GL_PACK_ALIGNMENT, oldAlignment);
}

void TovuGLOpenGL::DrawLighting(const VertexBase& globalAmbient, const VertexBase& ambient,
                                const VertexBase& diffuse, const VertexBase& specular,
                                const VertexBase& position)
{
    const GLfloat lightAmbient[4] = {ambient.x, ambient.y, ambient.z, 1};
    const GLfloat lightDiffuse[4] = {diffuse.x, diffuse.y, diffuse.z, 1};
    const GLfloat lightSpecular[4] = {specular.x, specular.y, specular.z, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, lightAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, lightDiffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, lightSpecular);
    // Turns on this one light; it shows only while the Lighting flag is enabled too.
    glEnable(GL_LIGHT0);
    const GLfloat modelAmbient[4] = {globalAmbient.x, globalAmbient.y, globalAmbient.z, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
    // w = 0: a directional light, in the current model-view coordinates.
    const GLfloat lightPosition[4] = {position.x, position.y, position.z, 0};
    // GL transforms the direction by the model-view matrix at this moment and stores the result,
    // so a light fixed in the world must be set again after each LookAt.
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
}

}

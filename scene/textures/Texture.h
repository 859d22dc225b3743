#pragma once
#include <memory>
#include <string>

namespace Tovu {

// An image held in memory until it is handed to the renderer; after the
// upload (CreateBinding) the pixels are gone and the renderer's id and the
// image's sides are kept. Rows are stored as the BMP reader delivers them: the first stored
// row is the bottom row of the picture and each row starts at a multiple of
// the stride. A freshly loaded pixel is blue, green, red; after SwapRedBlue
// red, green, blue; a 32-bit pixel has its alpha byte fourth.
//
// Textures are not shared objects: the texture server owns every texture it
// hands out, and users keep plain pointers they never delete.
//
// SwapRedBlue, SetAlpha, AddAlpha and AlphaFromImage fail on an invalid
// texture (and so on an uploaded one, which has no pixels left); the other
// pixel operations do nothing without pixels.
class Texture {
public:
    Texture();
    // Releases the renderer's texture (id 0 when never uploaded), so a
    // rendering back end must still be installed.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Loads by the extension: only ".bmp" (any case) is accepted. A name of
    // four characters or fewer fails without a message.
    bool Load(const std::string& fileName);
    // 24 bits per pixel, both sides powers of two up to 4096.
    bool LoadBmp(const std::string& fileName);
    // Frees the old pixels and allocates height * stride bytes, contents
    // unset. False, with the sizes left 0, when the sizes are not positive,
    // a row has no bytes or is too long for an int, or the memory cannot be
    // had.
    bool Create(int width, int height, unsigned bitsPerPixel);
    // Pixels, width, height and bits per pixel become 0; the stride, the
    // names, the renderer id and the uploaded flag stay.
    void FreeData();

    // 24 or 32 bits per pixel, non-zero sides, and pixels present.
    bool IsValid() const;
    bool SameSize(const Texture& other) const;

    bool SwapRedBlue();
    // 32 bits per pixel only: every alpha byte becomes the value (0-255).
    bool SetAlpha(int value);
    // A 24-bit texture is widened to 32 bits with every alpha byte set to
    // the value; a 32-bit one just has its alpha set.
    bool AddAlpha(int value);
    // Both valid and the same size: each alpha byte becomes the mean of the
    // first three bytes of the alpha image's pixel at the same place, so
    // black is transparent and white opaque.
    bool AlphaFromImage(const Texture& alphaImage);
    // 0-255: the byte itself at 8 bits per pixel, otherwise the mean of the
    // pixel's first three bytes. Row 0 is the first stored row. 0 for a place
    // outside the image or when the pixels are gone.
    int GetPixelBrightness(int x, int y) const;

    // Uploads once. Kind 0 is every ordinary use, 1 a texture whose
    // coordinates the renderer generates, 2 an environment map; the renderer
    // only learns whether the kind is 0. The pixels are freed afterwards;
    // width, height and bits per pixel stay.
    void CreateBinding(int kind);
    // A texture never uploaded binds id 0.
    void Bind() const;

    // n <= 0 gives n; otherwise the smallest power of two not below n, or 0
    // when that is beyond an int (n above 2^30).
    static int NextPowerOfTwo(int n);
    // Bytes per row: width * bits per pixel / 8, rounded up to a multiple of
    // 4. 0 for a width that is not positive or a row too long for an int.
    static int CalcStride(int width, unsigned bitsPerPixel);

    // Grows the image to power-of-two sides, padding with zero bytes; the
    // picture keeps its top left corner. Empties the file name and clears the
    // uploaded flag when it changes anything. Sides above 2^30 are left as
    // they are.
    void PadToPowerOfTwo();
    // Becomes a copy of the w by h rectangle of the source whose top left
    // corner is column x, row y counted down from the top of the picture; w
    // and h are cut to what the source holds. Empties the file name and
    // clears the uploaded flag.
    void CopyRegion(const Texture& source, int x, int y, int w, int h);
    // ANDs every byte of each pixel with the mask's byte at the same row,
    // column and byte position, over the area both images cover. Bytes the
    // mask's pixels do not have are left alone.
    void AndMask(const Texture& mask);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    unsigned GetBitsPerPixel() const { return m_bitsPerPixel; }
    int GetStride() const { return m_stride; }
    const unsigned char* GetPixels() const { return m_pixels.get(); }
    unsigned char* GetPixels() { return m_pixels.get(); }
    const std::string& GetFileName() const { return m_fileName; }
    void SetFileName(const std::string& name) { m_fileName = name; }
    const std::string& GetAlphaFileName() const { return m_alphaFileName; }
    void SetAlphaFileName(const std::string& name) { m_alphaFileName = name; }
    unsigned GetRendererId() const { return m_rendererId; }
    bool IsUploaded() const { return m_isUploaded; }

private:
    std::unique_ptr<unsigned char[]> m_pixels;
    int m_width = 0;
    int m_height = 0;
    unsigned m_bitsPerPixel = 0;
    std::string m_fileName;
    std::string m_alphaFileName;
    int m_stride = 0;
    unsigned m_rendererId = 0;
    bool m_isUploaded = false;
};

}

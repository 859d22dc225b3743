#pragma once
#include "foundation/files/FileImpl.h"
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/core/Tokeniser.h"

#include <string>

namespace Tovu {

// The one reader and writer of the system's data files. Text mode holds one
// value per line; after trimming spaces, CRs and LFs, empty lines and lines
// starting "//" carry no data and every data read skips them. A versioned
// file starts "// File version", the number, an empty line. Binary mode
// holds 4-byte little-endian integers and floats and 0-ended strings.
//
// Format errors are reported with the file name and the number of lines read
// so far (ReportError). Writes are checked: after a failed write every
// further write answers false, and Close() tells whether the whole file
// reached the disk. A File is made for one open and then dropped.
class File : public Shareable {
public:
    // Back end kinds: a plain file; an archive member when an archive is in
    // use (a plain file otherwise); a memory buffer.
    enum ImplKind { kImplPlain = 0, kImplGlue = 1, kImplMemory = 2 };
    // The version the system writes into versioned files.
    static constexpr int kCurrentVersion = 11;

    File(bool hasVersion, int implKind);
    ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens GetRoot() + name (name alone without useRoot) and reads the
    // version. False without a message when the file cannot be opened.
    bool OpenRead(const std::string& name, bool binary = false, bool useRoot = true);
    // The same for a file that may well be absent (a binary form looked for
    // before the text one): a missing file fails without any report, as
    // finding nothing there is no error.
    bool OpenReadIfPresent(const std::string& name, bool binary = false, bool useRoot = true);
    bool ReadVersion();
    // Truncating, or appending when truncate is false; writes the version
    // header when the File has a version. False when the file cannot be
    // opened; a plain file's back end has then reported the path and the
    // system's reason, and the caller adds what it was saving.
    bool OpenWrite(const std::string& name, int version, bool binary = false, bool useRoot = true,
                   bool truncate = true);
    // Ends the open: a written file is complete and in place when this
    // answers true; false (reported) when anything could not be written.
    bool Close();

    // A save file is read strictly, for a damaged one must not load as if
    // sound: a text integer line must be wholly a number within int's
    // range, and no line may be longer than kMaxStrictLineLength. Anything
    // else is reported and fails the read; the rest of the file is then not
    // read. Data files keep the lenient reading (atoi, lines of any length).
    static constexpr size_t kMaxStrictLineLength = 4096;
    void SetStrict(bool isStrict) { m_isStrict = isStrict; }
    bool IsStrict() const { return m_isStrict; }

    // The separator is appended to a non-empty root that lacks it.
    static void SetRoot(const std::string& root, const std::string& separator = "/");
    static const std::string& GetRoot();

    int GetVersion() const { return m_version; }
    bool IsBinary() const { return m_isBinary; }
    const std::string& GetName() const { return m_name; }
    int GetLineNumber() const { return m_lineCount; }
    // The back end (the upload and download code reach a memory buffer).
    SharedPtr<FileImpl> GetImpl() const { return m_impl; }

    // The next raw line (text) or 0-ended string (binary), nothing skipped.
    bool GetString(std::string& out);
    // The next string that is not empty or a "//" comment, trimmed.
    bool GetDataLine(std::string& out);
    // Text: the data line's leading number (atoi), or, strict, the whole
    // line as a number. Binary: 4 bytes. When the data ends before a whole
    // value, reports "Unexpected end of file, wanted integer." and answers
    // false.
    bool GetInteger(int& value);
    // Text: atof of the data line. Binary: 4 bytes. False at the end without
    // a message; a binary value cut short by the end is reported. A value
    // that is not a finite number is refused, without a message, as a
    // missing one is: the caller reports what it expected.
    bool GetFloat(float& value);
    // A data line with a "$$$N" text replaced by string-table entry N.
    bool GetLocalisedString(std::string& out);
    // The number of bytes read; 0 after the end was met.
    int GetBinary(int length, unsigned char* buffer);
    void Seek(int offset);
    int GetSize();

    // Tokens of the current data line, split by the tokeniser in use (the
    // first space or colon ends a token; a colon stays with it).
    bool GetToken(std::string& out);
    bool GetIntToken(int& value);
    bool GetFloatToken(float& value);
    // Reads tokens until one equals text exactly; false at the end.
    bool FindToken(const std::string& text);
    // What is left of the current token line, which becomes empty.
    std::string GetRestOfLine();
    // The File does not own the tokeniser.
    void SetTokeniser(Tokeniser* tokeniser) { m_tokeniser = tokeniser; }

    // Text: the text and a line end. Binary: its bytes and a 0 byte.
    bool Write(const std::string& text);
    // Text: as Write (the caller supplies the "//"); binary: nothing.
    bool WriteComment(const std::string& text);
    bool WriteInteger(int value);
    // Text: "%f", six decimals.
    bool WriteFloat(float value);
    bool WriteBinary(const unsigned char* buffer, int length);

    // Prints "<name>, Line <n>: " and then the message, as two lines.
    void ReportError(const std::string& message) const;

private:
    static std::string& Root();
    // Strict: reports the over-long line just read, empties it and ends the
    // reading; false.
    bool RefuseLongLine(std::string& out);

    int m_version = -1;
    bool m_isBinary = false;
    SharedPtr<FileImpl> m_impl;
    bool m_isAtEnd = false;
    int m_lineCount = 0;
    std::string m_name;
    bool m_hasVersion;
    bool m_isStrict = false;
    // Set once a strict read refused a line: the reading has ended there.
    bool m_isDamaged = false;
    std::string m_tokenLine;
    Tokeniser* m_tokeniser;
    Tokeniser m_ownTokeniser;
};

}

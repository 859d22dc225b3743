#pragma once
#include <string>

namespace Tovu {

// The program's string table: texts written "$$$N" in data files or code
// stand for entry N of "english.txt". The file is versioned: the number of
// strings, then one "id=text" line each (split at the first "=").

// False, after a report, when the file cannot be opened or holds no count.
// A file with fewer lines than its count reports the first missing string
// and keeps what it read (true).
bool LoadLocaliseStringTable(const std::string& name);
// The text of id, or "Localise error: string ID <id> not found".
std::string LookupLocalisedString(int id);
// A text longer than three characters that begins "$$$" becomes the entry
// of the number after it; any other text is returned unchanged.
std::string Localise(const std::string& text);
void LocaliseInPlace(std::string& text);

// Writes the text and a line end to standard output, and logs it (below).
void ReportError(const std::string& text);
// The same for a message that names its place: where and text as two lines
// on standard output, one line (where followed by text) in the error log.
void ReportError(const std::string& where, const std::string& text);
// Writes the text and a line end to standard output and logs nothing: a
// line that tells what the program did, which is no error.
void PrintTrace(const std::string& text);
// The same for the traces that only those who test the program read (where
// a click met the ground, which zoo plays, the end of start-up loading):
// printed while tracing is on. It is on at first, for the tests of the
// program's pieces; the program turns it on only when TOVU_TRACE is set
// to a text that is not empty.
void Trace(const std::string& text);
void SetTracing(bool isOn);
// Where ReportError also logs each error it reports (the program's
// "errors.txt"); none at first, null for none. An error reported while the
// log writes a line is not logged again.
using ErrorLog = void (*)(const std::string& line);
void SetErrorLog(ErrorLog log);
// True when both strings are present and equal byte for byte.
bool StrEqual(const char* a, const char* b);

}

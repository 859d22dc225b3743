/*
 * Keeps a table of numbered strings and prints messages, handing errors on to a log function when
 * one is set. LoadLocaliseStringTable fills the one table that lookups read, and Localise turns a
 * text such as $$$12 into string 12. ReportError prints first and logs second, so a message goes
 * to standard output even when no log is set.
 */
#include "foundation/files/Localise.h"

#include "foundation/files/File.h"
#include "foundation/core/StringUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace Tovu {

namespace {

std::map<int, std::string>& Table()
{
    static std::map<int, std::string> s_table;
    return s_table;
}

}

bool LoadLocaliseStringTable(const std::string& name)
{
    File file(true, File::kImplGlue);
    if (!file.OpenRead(name)) {
        file.ReportError("Localise: Failed to open string table");
        return false;
    }
    int count = 0;
    if (!file.GetInteger(count)) {
        file.ReportError("Localise: Expected number of strings");
        return false;
    }
    std::map<int, std::string>& table = Table();
    for (int i = 1; i <= count; ++i) {
        std::string line;
        if (!file.GetDataLine(line)) {
            // The rest of the table is missing too: one report is enough.
            file.ReportError("Localise: Expected string " + ToString(i) + " of " + ToString(count));
            break;
        }
        // atoi stops at the first character that is no digit, so 12=Hello goes in under 12 as
        // Hello; only the first '=' splits. A line without one is kept whole. An id seen before is
        // replaced, across loads too, as the table is never emptied.
        const size_t equals = line.find('=');
        const int id = std::atoi(line.c_str());
        table[id] = equals == std::string::npos ? line : line.substr(equals + 1);
    }
    return true;
}

std::string LookupLocalisedString(int id)
{
    const std::map<int, std::string>& table = Table();
    const auto found = table.find(id);
    if (found == table.end())
        return "Localise error: string ID " + ToString(id) + " not found";
    return found->second;
}

std::string Localise(const std::string& text)
{
    // A bare $$$ has no number and comes back unchanged.
    if (text.size() > 3 && text.compare(0, 3, "$$$") == 0)
        return LookupLocalisedString(std::atoi(text.c_str() + 3));
    return text;
}

void LocaliseInPlace(std::string& text)
{
    text = Localise(text);
}

namespace {

ErrorLog s_errorLog = nullptr;
bool s_isLogging = false;
bool s_isTracing = true;

void PrintLine(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The log's own failures (it cannot be opened) are only printed.
void LogLine(const std::string& line)
{
    if (!s_errorLog || s_isLogging)
        return;
    // Stops recursion when the log function itself calls ReportError: the inner message is printed
    // but not logged.
    s_isLogging = true;
    s_errorLog(line);
    s_isLogging = false;
}

}

void ReportError(const std::string& text)
{
    PrintLine(text);
    LogLine(text);
}

void ReportError(const std::string& where, const std::string& text)
{
    PrintLine(where);
    PrintLine(text);
    LogLine(where + text);
}

void PrintTrace(const std::string& text)
{
    PrintLine(text);
}

void Trace(const std::string& text)
{
    if (s_isTracing)
        PrintLine(text);
}

void SetTracing(bool isOn)
{
    s_isTracing = isOn;
}

void SetErrorLog(ErrorLog log)
{
    s_errorLog = log;
}

bool StrEqual(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

}

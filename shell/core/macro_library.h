#pragma once
// The NC-code macros of one machine: named snippets kept in the machine's
// section of the machines file (M<n>N the name of slot n = 1..100, M<n>L<k>
// its lines), and their expansion, where '#' asks for a register value.
#include <functional>
#include <string>
#include <vector>

namespace nv {

inline constexpr int MacroSlots = 100;

class TMacroLibrary {
public:
    // The file and the machine's section; nothing is read yet.
    TMacroLibrary(std::string iniPath, std::string machine);

    // The names of the present slots, in slot order.
    std::vector<std::string> Names() const;
    // The slot holding the name (exact), 0 when none.
    int SlotOf(const std::string& name) const;
    // The lines of a macro, up to its first missing line.
    std::vector<std::string> Lines(const std::string& name) const;

    // Saves the macro (its old keys, however many lines, go first) into the
    // first free slot; false when all 100 slots hold other macros (nothing
    // is written then). One write of the whole file.
    bool Save(const std::string& name, const std::vector<std::string>& lines);
    // Renames by saving the lines under the new name.
    bool Rename(const std::string& oldName, const std::string& newName, const std::vector<std::string>& lines);
    void Delete(const std::string& name);

    const std::string& Machine() const { return machine_; }

private:
    std::string path_;
    std::string machine_;
};

// The value asked for a placeholder: the prompt, and the answer written into
// value (its default "0"); false when the user cancelled.
using TMacroAsk = std::function<bool(const std::string& prompt, std::string& value)>;
// The lines expanded, each ended by CR LF: "##" is one '#', "#<prompt>" asks
// with that prompt, any other '#' asks "Enter Setting for Register -" + the
// text written just before it + "-". False (and nothing) when an answer was
// cancelled.
bool ExpandMacro(const std::vector<std::string>& lines, const TMacroAsk& ask, std::string& out);

}  // namespace nv

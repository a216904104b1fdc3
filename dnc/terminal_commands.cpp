#include "dnc/terminal_commands.h"

#include "dnc/terminal_form.h"

namespace nv {

void RegisterTerminalCommands(TCommandRegistry& r) {
    TCommand c;
    c.Id = "dnc.terminal";
    c.Menu = "&DNC";
    c.Caption = "&Terminal";
    c.SeparatorBefore = true;
    c.Run = [] { OpenOwnTerminalWindow(); };
    r.Register(std::move(c));
}

}  // namespace nv

#include "machine/core/mach_com_rec.h"

namespace nv {

const MachComRec& DefaultMachComRec() {
    static const MachComRec rec;
    return rec;
}

MachComRec UndefinedHubRecord() {
    MachComRec r = DefaultMachComRec();
    r.Port = -1;
    return r;
}

}  // namespace nv

#pragma once
// Exceptions of the INI record database. Every class carries the negative
// result code it was raised for; the message is the error table's text.
#include <string>

#include "platform/base/exception.h"

namespace nv {

class EINI : public platform::Exception {
public:
    EINI(std::string message, int code) : Exception(std::move(message)), code_(code) {}
    int ErrorCode() const { return code_; }

private:
    int code_;
};

#define NV_INI_DB_ERROR(name)             \
    class name : public EINI {            \
    public:                               \
        using EINI::EINI;                 \
    }
NV_INI_DB_ERROR(EKeyTooLong);
NV_INI_DB_ERROR(EDataTooLarge);
NV_INI_DB_ERROR(EIniWrite);
NV_INI_DB_ERROR(EIniRead);
NV_INI_DB_ERROR(ERecordExists);
NV_INI_DB_ERROR(ERecordNotFound);
NV_INI_DB_ERROR(EDatabaseFull);
NV_INI_DB_ERROR(EDatabaseEmpty);
NV_INI_DB_ERROR(EBadFieldList);
NV_INI_DB_ERROR(EBadFieldForIndex);
NV_INI_DB_ERROR(EInvalidIndexKey);
// The database's own consistency errors (no fields, no index, not prepared).
NV_INI_DB_ERROR(EIniDBInternal);
#undef NV_INI_DB_ERROR

// The message of an INI database code (-7001 .. -7014), "" for others.
std::string IniDBErrorText(int code);
// Raises the exception of a negative INI database code; returns the code
// unchanged when it is 0 or positive.
int CheckIniDBCode(int code);

}  // namespace nv

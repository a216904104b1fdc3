#include "comm/ini_record_db_errors.h"

namespace nv {

std::string IniDBErrorText(int code) {
    switch (code) {
        case -7001: return "Key string too long";
        case -7002: return "Data string too long";
        case -7003: return "No fields defined in database";
        case -7004: return "Generic INI file write error";
        case -7005: return "Generic INI file read error";
        case -7006: return "No index defined for database";
        case -7007: return "Record already exists";
        case -7008: return "Record not found in database";
        case -7009: return "Invalid index key name";
        case -7010: return "Maximum database records (999) reached";
        case -7011: return "No records in database";
        case -7012: return "iPrepareIniDatabase not called";
        case -7013: return "Bad field list in INI component";
        case -7014: return "Bad field index in INI component";
        default: return {};
    }
}

int CheckIniDBCode(int code) {
    if (code >= 0) return code;
    std::string m = IniDBErrorText(code);
    switch (code) {
        case -7001: throw EKeyTooLong(m, code);
        case -7002: throw EDataTooLarge(m, code);
        case -7004: throw EIniWrite(m, code);
        case -7005: throw EIniRead(m, code);
        case -7007: throw ERecordExists(m, code);
        case -7008: throw ERecordNotFound(m, code);
        case -7009: throw EInvalidIndexKey(m, code);
        case -7010: throw EDatabaseFull(m, code);
        case -7011: throw EDatabaseEmpty(m, code);
        case -7013: throw EBadFieldList(m, code);
        case -7014: throw EBadFieldForIndex(m, code);
        case -7003:
        case -7006:
        case -7012: throw EIniDBInternal(m, code);
        default: throw EINI(m.empty() ? "INI database error " + std::to_string(code) : m, code);
    }
}

}  // namespace nv

#include "editor/base/ui_exceptions.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/base/locale.h"

namespace nv {
namespace {

template <class Base>
bool Is(const EUiException& e) {
    const EUiException* p = &e;
    return dynamic_cast<const Base*>(p) != nullptr;
}

TEST(UiExceptions, MessagesAndPlaceInTheTree) {
    struct Case {
        std::function<void()> raise;
        const char* message;
        std::function<bool(const EUiException&)> isParent;
    } cases[] = {
        {[] { throw ENoTimersAvailable(); }, "No Window's timers are available", Is<EUiException>},
        {[] { throw ENoControllerAssigned(); }, "No Controller assigned", Is<EControllerError>},
        {[] { throw EDuplicateCommand(); }, "Duplicate command found while adding a new command to the table",
         Is<ECmdProcessorError>},
        {[] { throw ETableNotFound(); }, "Command table not found or command table index out of range",
         Is<ECmdProcessorError>},
        {[] { throw EInvalidDataType(); }, "Invalid data type for this field", Is<EEntryFieldError>},
        {[] { throw EInvalidPictureMask("99-!!"); }, "Invalid picture mask: 99-!!", Is<EEntryFieldError>},
        {[] { throw EInvalidLineOrCol(); }, "Invalid line or column", Is<EEditorError>},
        {[] { throw EInvalidLineOrPara(); }, "Invalid line or paragraph index", Is<EEditorError>},
        {[] { throw ERegionTooLarge(); }, "Region is too large (> 64K)", Is<EViewerError>},
        {[] { throw EInvalidPageIndex(); }, "Invalid page index value", Is<ENotebookError>},
        {[] { throw EInvalidTabFont(); }, "Invalid font. Non toTop oriented tabs require a True-Type font",
         Is<ENotebookError>},
        {[] { throw ESparseArrayError(); }, "Unknown sparse array error", Is<EUiException>},
        {[] { throw ESAEAtMaxSize(); }, "Sparse array is at the maximum size", Is<ESparseArrayError>},
        {[] { throw ESAEOutOfBounds(); }, "Index is out of bounds for sparse array", Is<ESparseArrayError>},
        {[] { throw EInvalidFixedFont(); }, "Invalid font assignment. Font must be a fixed font",
         Is<EFixedFontError>},
        {[] { throw EMenuMRUError("menu"); }, "menu", Is<EUiException>},
    };
    for (const Case& c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << c.message;
        } catch (const EUiException& e) {
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_TRUE(c.isParent(e)) << c.message;
            EXPECT_EQ(e.ErrorCode(), 0) << c.message;
        }
    }
}

TEST(UiExceptions, EditorErrorsCarryTheirCodes) {
    const std::pair<uint16_t, const char*> cases[] = {
        {263, "insufficient memory for requested operation"},
        {264, "Region is too large (> 64K)"},
        {265, "Current operation will exceed the maximum number of allowed paragraphs"},
        {266, "Cannot join paragraphs. New paragraph size exceeds maximum paragraph size"},
        {267, "Current operation will exceed the maximum editor text size"},
        {268, "Current operation will exceed the maximum paragraph size"},
        {262, "Unknown Error condition"},
        {269, "Unknown Error condition"},
    };
    for (auto [code, text] : cases) {
        EEditorError e = EEditorError::FromCode(code);
        EXPECT_EQ(e.Message(), text) << code;
        EXPECT_EQ(e.ErrorCode(), code);
    }
    EEditorError plain("text");
    EXPECT_EQ(plain.ErrorCode(), 0);
}

TEST(UiExceptions, RangeMessageByDataType) {
    platform::FormatSettings saved = platform::DefaultFormatSettings();
    platform::DefaultFormatSettings().ShortDateFormat = "M/d/yy";
    platform::DefaultFormatSettings().TimeLeadingZero = false;
    platform::DefaultFormatSettings().Clock24 = false;
    const std::pair<int, const char*> cases[] = {
        {4, "Invalid range. Enter a value between (-2147483648) and (2147483647)"},
        {5, "Invalid range. Enter a value between (0) and (65535)"},
        {6, "Invalid range. Enter a value between (-32768) and (32767)"},
        {7, "Invalid range. Enter a value between (0) and (255)"},
        {8, "Invalid range. Enter a value between (-128) and (127)"},
        {9, "Invalid range. Enter a value between (-1.7e+38) and (+1.7e+38)"},
        {10, "Invalid range. Enter a value between (-1.1e+4932) and (+1.1e+4932)"},
        {11, "Invalid range. Enter a value between (-1.7e+308) and (+1.7e+308)"},
        {12, "Invalid range. Enter a value between (-3.4e+38) and (+3.4e+38)"},
        {13, "Invalid range. Enter a value between (-9.2e+18) and (+9.2e+18)"},
        {14, "Invalid date range. Enter a value using 'MM/DD/yyyy' as the format"},
        {15, "Invalid time range. Enter a value using 'Hh:mm tt' as the format"},
        {0, "Invalid range value"},
        {3, "Invalid range value"},
        {16, "Invalid range value"},
    };
    for (auto [type, text] : cases) EXPECT_EQ(EInvalidRangeValue(type).Message(), text) << type;

    // The field family's pictures replace the default ones.
    SetUiRangePictures({[] { return std::string("dd/mm/yyyy"); }, [] { return std::string("hh:mm"); }});
    EXPECT_EQ(EInvalidRangeValue(14).Message(), "Invalid date range. Enter a value using 'dd/mm/yyyy' as the format");
    EXPECT_EQ(EInvalidRangeValue(15).Message(), "Invalid time range. Enter a value using 'hh:mm' as the format");
    SetUiRangePictures({});
    platform::DefaultFormatSettings() = saved;
}

TEST(UiExceptions, DefaultDatePictureWidensFields) {
    platform::FormatSettings saved = platform::DefaultFormatSettings();
    const struct {
        const char* format;
        char separator;
        bool four;
        const char* picture;
    } cases[] = {
        {"M/d/yy", '/', false, "MM/DD/yy"},
        {"MM/dd/yy", '/', false, "mm/dd/yy"},
        {"MM/dd/yy", '/', true, "mm/dd/yyyy"},
        {"dd/MM/yyyy", '/', true, "dd/mm/yyyy"},
        {"d.M.yyyy", '.', true, "DD/MM/yyyy"},
    };
    for (const auto& c : cases) {
        platform::DefaultFormatSettings().ShortDateFormat = c.format;
        platform::DefaultFormatSettings().DateSeparator = c.separator;
        EXPECT_EQ(DefaultDatePicture(c.four), c.picture) << c.format;
    }
    platform::DefaultFormatSettings() = saved;
}

}  // namespace
}  // namespace nv

#pragma once
// Ids of the control family's texts in "UICTL_STRINGS_ENGLISH" that code
// refers to by name.
#include <cstdint>

namespace nv::uistr {

constexpr uint16_t UnknownError = 30168;
constexpr uint16_t DuplicateCommand = 30169;
constexpr uint16_t TableNotFound = 30170;
constexpr uint16_t NotImplemented = 30171;
constexpr uint16_t NoControllerAssigned = 30172;
constexpr uint16_t ValueNotValidForType = 30180;
constexpr uint16_t RegionTooLarge = 30186;
constexpr uint16_t ParameterInvalid = 30188;
constexpr uint16_t NoTimersAvailable = 30189;
constexpr uint16_t InvalidPageIndex = 30193;
constexpr uint16_t InvalidDataType = 30194;
constexpr uint16_t InvalidTabFont = 30195;
constexpr uint16_t OutOfMemory = 30197;
constexpr uint16_t ParagraphCountLimit = 30198;
constexpr uint16_t JoinedParagraphTooLong = 30199;
constexpr uint16_t TextSizeLimit = 30200;
constexpr uint16_t ParagraphLengthLimit = 30201;
constexpr uint16_t InvalidPictureMask = 30202;
constexpr uint16_t InvalidIntegerRange = 30203;
constexpr uint16_t InvalidRealRange = 30204;
constexpr uint16_t InvalidExtendedRange = 30205;
constexpr uint16_t InvalidDoubleRange = 30206;
constexpr uint16_t InvalidSingleRange = 30207;
constexpr uint16_t InvalidCompRange = 30208;
constexpr uint16_t InvalidDateRange = 30209;
constexpr uint16_t InvalidTimeRange = 30210;
constexpr uint16_t InvalidRangeValue = 30211;
constexpr uint16_t InvalidLineOrPara = 30213;
constexpr uint16_t InvalidFixedFont = 30214;
constexpr uint16_t InvalidLineOrCol = 30216;
constexpr uint16_t SparseArrayError = 30217;
constexpr uint16_t SparseArrayAtMaxSize = 30218;
constexpr uint16_t SparseArrayOutOfBounds = 30219;
constexpr uint16_t LabelNotAttached = 30244;
constexpr uint16_t MaxNotAboveMin = 30336;
constexpr uint16_t GridTableName = 30266;
constexpr uint16_t UserCommandName = 30269;
constexpr uint16_t UserCommandNameN = 30270;
constexpr uint16_t DefaultTableName = 30275;
constexpr uint16_t WordStarTableName = 30276;
constexpr uint16_t UnknownName = 30277;
constexpr uint16_t FirstColourName = 30500;     // 16 standard colours, Black .. White
constexpr uint16_t FirstCommandName = 33768;    // + command number 0..75
constexpr uint16_t FirstDataTypeName = 34068;   // + data type code 0..15

}  // namespace nv::uistr

#pragma once
// What the protocol status window shows, without the window: the texts of
// its fields from a protocol component, and the segments of its bar meter.
#include <cstdint>
#include <string>

namespace nv {

class TSioCustomProtocol;

// The bar meter's segments for a control of width w.
struct TSioMeterSegments {
    int count = 0;
    bool partial = false;
    int partialWidth = 0;
    bool operator==(const TSioMeterSegments&) const = default;
};
TSioMeterSegments MeterSegments(int width, int position, int min, int max, int step);

struct TStandardDisplayValues {
    std::string psProtocol, psBlockCheck, psFileName, psFileSize, psBlockSize, psTotalBlocks;
    std::string psBytesTransferred, psBytesRemaining, psBlocksTransferred, psBlocksRemaining;
    std::string psBlockErrors, psTotalErrors;
    std::string psEstimatedTime, psElapsedTime, psRemainingTime;
    std::string psThroughput, psEfficiency, psKermitWindows, psStatusMsg;
    int meterPosition = 0;  // percent of the file
};
TStandardDisplayValues StatusValues(TSioCustomProtocol& p);

// A whole number right-aligned in `width` characters (the "%5.0f" form).
std::string PadNumber(double value, int width);

}  // namespace nv

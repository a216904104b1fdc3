#include "comm/core/sio_status_model.h"

#include <cmath>

#include "comm/core/sio_protocol_component.h"
#include "comm/core/sio_protocol_log.h"

namespace nv {

TSioMeterSegments MeterSegments(int w, int position, int min, int max, int step) {
    TSioMeterSegments s;
    if (max <= min || step <= 0) return s;
    if (position > min) s.count = ((w - 3) / step) * (position - min) / (max - min) + 1;
    if (s.count * step > w - 4) {
        s.partial = true;
        s.count = (w - 4) / step;
        s.partialWidth = (w - 4) % step;
    }
    return s;
}

std::string PadNumber(double value, int width) {
    long long v = std::llround(value);
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

TStandardDisplayValues StatusValues(TSioCustomProtocol& p) {
    TStandardDisplayValues v;
    v.psProtocol = ProtocolName(p.ProtocolType());
    v.psBlockCheck = BlockCheckName(p.BlockCheckMethod());
    std::string name = p.FileName();
    size_t k = name.find_last_of("/\\:");
    if (k != std::string::npos) name = name.substr(k + 1);
    if (name.size() > 18) name = name.substr(0, 18) + "...";
    v.psFileName = name;
    int64_t len = p.FileLength();
    int bl = p.BlockLength();
    v.psFileSize = std::to_string(len);
    v.psBlockSize = std::to_string(bl);
    v.psTotalBlocks = bl > 0 ? std::to_string(len / bl) : "0";
    int64_t done = p.BytesTransferred(), left = p.BytesRemaining();
    v.psBytesTransferred = std::to_string(done);
    v.psBytesRemaining = std::to_string(left);
    v.psBlocksTransferred = bl > 0 ? std::to_string(done / bl) : "0";
    v.psBlocksRemaining = bl > 0 ? std::to_string((left + bl - 1) / bl) : "0";
    v.psBlockErrors = std::to_string(p.BlockErrors());
    v.psTotalErrors = std::to_string(p.TotalErrors());
    v.psEstimatedTime = FormatElapsed(p.EstimateTransferSecs(len));
    v.psElapsedTime = FormatElapsed(TicksToSecs(p.ElapsedTicks()));
    v.psRemainingTime = FormatElapsed(p.EstimateTransferSecs(left));
    double t = 0;
    if (p.ElapsedTicks() > 0) t = static_cast<double>(done - p.InitialPosition()) / (p.ElapsedTicks() / 18.2);
    v.psThroughput = PadNumber(t, 5) + " CPS";
    double eff = 0;
    int cps = p.ActualBitRate() / 10;
    if (p.ActualBitRate() != 0 && cps != 0) eff = t / cps * 100;
    v.psEfficiency = PadNumber(eff, 3) + "%";
    v.psKermitWindows = std::to_string(p.KermitWindowsUsed());
    v.psStatusMsg = p.StatusMsg(p.StatusCode());
    v.meterPosition = len > 0 ? static_cast<int>(std::lround(static_cast<double>(done) / len * 100)) : 0;
    return v;
}

}  // namespace nv

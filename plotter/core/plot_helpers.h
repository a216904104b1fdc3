#pragma once
// Small services of the backplotter: file and time helpers used by the plot
// window, the summaries and the solids export, the copy that gives a text
// file CR LF line ends, and the number prompt of the interpreter and the
// geometry workshop.
#include <cstdint>
#include <string>

namespace nv {

// The name of the tool-path file handed to the solids verifier.
extern std::string SolidsFileName;  // "ZVX2020.APT"

// -1 when the file does not exist, 0 when it cannot be read, else its size.
int32_t FileSizeOf(const std::string& fileName);
// False when the file does not exist; otherwise true when it cannot be opened
// for reading and writing.
bool FileInUse(const std::string& fileName);
// "hh:mm:ss" of a time in minutes; hours above 99 take more digits.
std::string MinutesToHMS(double minutes);
// When the file holds no CR, writes a copy named fileName + ".TMP" with every
// LF written as CR LF and changes fileName to the copy; a file that already
// has CR line ends keeps its name and leaves no copy behind. Raises
// platform::EInOutError when a file cannot be read or written.
void CopyWithCrLf(std::string& fileName);
// A routine without arguments and without effect.
void EmptyHook();

// The number prompt: the platform's input box and warning box.
class TInputHost {
public:
    virtual ~TInputHost() = default;
    // Shows the box with the caption and prompt and the text to edit; false on Cancel.
    virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& text) = 0;
    virtual void Warning(const std::string& text) = 0;
};

// Asks for a number: the text starts as the default with four decimals, an
// empty answer is "0.0", the answer is evaluated as an expression and asked
// again with the error marked " >>" until it is valid. True with the value on
// OK, false on Cancel (value unchanged).
bool InputNumber(TInputHost& host, const std::string& prompt, double& value, double defaultValue);
// The warning text for a failed answer (the error code's text and the answer
// with " >>" at the error position); the marked text is returned in marked.
std::string InputNumberErrorText(const std::string& answer, int code, int position, std::string& marked);

}  // namespace nv

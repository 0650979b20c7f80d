/*
 * Turns run-time error numbers into their texts, and the errno value of a failed write into one of
 * those errors. A constant table pairs the numbers with their texts and is searched from the top.
 * The two functions do not call each other: write_error() picks the error, and its number can then
 * be handed to error_text() for the words to show.
 */
#include "platform/errors.h"

#include <cerrno>

namespace dv::platform {

namespace {

// clang-format off
constexpr struct {
  // Rows are matched by number and not by position, because the numbers have gaps (7 is followed
  // by 9). A new Error value needs a row here as well, or its text comes out as "Undefined error".
  Error number;
  const char* text;
} kErrorTexts[] = {
    {Error::kNextWithoutFor,       "NEXT without FOR"},
    {Error::kSyntaxError,          "Syntax Error"},
    {Error::kReturnWithoutGosub,   "RETURN without GOSUB"},
    {Error::kOutOfData,            "Out of DATA"},
    {Error::kIllegalFunctionCall,  "Illegal Function Call"},
    {Error::kOverflow,             "Overflow"},
    {Error::kOutOfMemory,          "Out of Memory"},
    {Error::kSubscriptOutOfRange,  "Subscript out of range"},
    {Error::kDuplicateDefinition,  "Duplicate Definition"},
    {Error::kDivisionByZero,       "Division by Zero"},
    {Error::kTypeMismatch,         "Type Mismatch"},
    {Error::kOutOfStringSpace,     "Out of String Space"},
    {Error::kDeviceTimeout,        "Device Timeout"},
    {Error::kForWithoutNext,       "FOR without NEXT"},
    {Error::kWhileWithoutWend,     "WHILE without WEND"},
    {Error::kWendWithoutWhile,     "WEND without WHILE"},
    {Error::kFieldOverflow,        "FIELD overflow"},
    {Error::kBadFileNumber,        "Bad File Number"},
    {Error::kFileNotFound,         "File not found"},
    {Error::kBadFileMode,          "Bad File Mode"},
    {Error::kFileAlreadyOpen,      "File already OPEN"},
    {Error::kDeviceIoError,        "Device I/O Error"},
    {Error::kFileAlreadyExists,    "File Already Exists"},
    {Error::kDiskFull,             "Disk Full"},
    {Error::kInputPastEnd,         "Input Past End"},
    {Error::kBadRecordNumber,      "Bad record number"},
    {Error::kBadFileName,          "Bad file name"},
    {Error::kDeviceUnavailable,    "Device unavailable"},
    {Error::kPermissionDenied,     "Permission denied"},
    {Error::kPathFileAccessError,  "Path/File access error"},
    {Error::kPathNotFound,         "Path not found"},
};
// clang-format on

}  // namespace

// Takes a plain int, so a number outside the enum may be passed: 8 matches no row and falls
// through to the last line.
std::string error_text(int number) {
  for (const auto& e : kErrorTexts)
    if (static_cast<int>(e.number) == number) return e.text;
  return "Undefined error";
}

// Expects an errno value the caller has kept from the failed write; 0 counts as an access error,
// not as a full disk.
Error write_error(int system_error) {
  return system_error == ENOSPC || system_error == EDQUOT || system_error == EFBIG
             ? Error::kDiskFull
             : Error::kPathFileAccessError;
}

}  // namespace dv::platform

// Where each field the door reads or writes lies in the PCBoard binary
// records, spelt once for the reader and the writer of each: the PCBOARD.SYS
// record, the caller's record of the board's users file and USERS.SYS.
// Bytes outside these fields are the board's and are never touched.
#pragma once

#include <cstddef>

#include "dropfile/binary.h"

namespace dv::dropfile::pcb {

constexpr size_t kSysSize = 128;
constexpr size_t kUserSize = 400;
constexpr size_t kUsersSysSize = 258;

// clang-format off

// PCBOARD.SYS: texts padded with blanks or ended by a NUL, "-1" or " 0" flags.
namespace sys {
inline constexpr bin::Field kDisplay         {0, 2};
inline constexpr bin::Field kPrinter         {2, 2};
inline constexpr bin::Field kPageBell        {4, 2};
inline constexpr bin::Field kCallAlarm       {6, 2};
inline constexpr bin::Field kSysopFlag       {8, 1};
inline constexpr bin::Field kErrorCorrected  {9, 2};
inline constexpr bin::Field kGraphics        {11, 1};
inline constexpr bin::Field kChatStatus      {12, 1};
inline constexpr bin::Field kPortRate        {13, 5};
inline constexpr bin::Field kConnectRate     {18, 5};
inline constexpr bin::Field kUserNumber      {23, 2};   // int16
inline constexpr bin::Field kFirstName       {25, 15};
inline constexpr bin::Field kPassword        {40, 12};
inline constexpr bin::Field kLogonMinutes    {52, 2};   // int16
inline constexpr bin::Field kMinutesUsed     {54, 2};   // int16
inline constexpr bin::Field kLogonTime       {56, 5};
inline constexpr bin::Field kMinutesAllowed  {61, 2};   // int16
inline constexpr bin::Field kKilobytesAllowed{63, 2};   // int16
inline constexpr bin::Field kExitFrom        {65, 1};
inline constexpr bin::Field kLanguage        {80, 4};
inline constexpr bin::Field kFullName        {84, 25};
inline constexpr bin::Field kMinutesLeft     {109, 2};  // int16
inline constexpr bin::Field kNode            {111, 1};  // byte
inline constexpr bin::Field kPort            {125, 1};  // a digit
// What a hang-up blanks: everything after the four toggles and the sysop flag.
inline constexpr bin::Field kAfterToggles    {9, kSysSize - 9};
}  // namespace sys

// The caller's record of the board's users file.
namespace user {
inline constexpr bin::Field kCity            {25, 24};
inline constexpr bin::Field kWorkPhone       {61, 13};
inline constexpr bin::Field kHomePhone       {74, 13};
inline constexpr bin::Field kLastOn          {87, 6};   // YYMMDD
inline constexpr bin::Field kExpert          {98, 1};
inline constexpr bin::Field kProtocol        {99, 1};
inline constexpr bin::Field kLastScan        {101, 6};
inline constexpr bin::Field kLevel           {107, 1};  // byte
inline constexpr bin::Field kTimesOn         {108, 2};  // int16
inline constexpr bin::Field kPageLength      {110, 1};  // byte
inline constexpr bin::Field kUploads         {111, 2};  // int16
inline constexpr bin::Field kDownloads       {113, 2};  // int16
inline constexpr bin::Field kComment         {123, 30};
inline constexpr bin::Field kMinutesToday    {183, 2};  // int16
inline constexpr bin::Field kExpiry          {185, 6};  // YYMMDD
}  // namespace user

// USERS.SYS: texts ended by a NUL, dates as the board's day numbers.
namespace users_sys {
inline constexpr bin::Field kVersion         {0, 2};    // int16
inline constexpr bin::Field kUpdated         {39, 1};   // byte
inline constexpr bin::Field kName            {40, 26};
inline constexpr bin::Field kCity            {66, 25};
inline constexpr bin::Field kPassword        {91, 13};
inline constexpr bin::Field kWorkPhone       {104, 14};
inline constexpr bin::Field kHomePhone       {118, 14};
inline constexpr bin::Field kLastDay         {132, 2};  // day number
inline constexpr bin::Field kLastTime        {134, 6};
inline constexpr bin::Field kExpert          {140, 1};  // byte, 1 on
inline constexpr bin::Field kProtocol        {141, 1};
inline constexpr bin::Field kLevel           {145, 2};  // int16
inline constexpr bin::Field kTimesOn         {147, 2};  // int16
inline constexpr bin::Field kPageLength      {149, 1};  // byte
inline constexpr bin::Field kUploads         {150, 2};  // int16
inline constexpr bin::Field kDownloads       {152, 2};  // int16
inline constexpr bin::Field kBytesToday      {154, 4};  // int32
inline constexpr bin::Field kComment         {158, 31};
inline constexpr bin::Field kMinutesToday    {220, 2};  // int16
inline constexpr bin::Field kExpiryDay       {222, 2};  // day number
inline constexpr bin::Field kExpiredLevel    {224, 2};  // int16
inline constexpr bin::Field kLastConference  {226, 2};  // int16
inline constexpr bin::Field kBytesDownloaded {228, 4};  // int32
inline constexpr bin::Field kBytesUploaded   {232, 4};  // int32
inline constexpr bin::Field kDeleteFlag      {236, 1};  // byte
inline constexpr bin::Field kMessagesRead    {250, 4};  // int32
inline constexpr bin::Field kMessagesLeft    {254, 4};  // int32
}  // namespace users_sys

// clang-format on

}  // namespace dv::dropfile::pcb

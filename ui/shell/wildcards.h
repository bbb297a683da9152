// The file dialogs' choices of file kinds (description and pattern pairs).
#pragma once

constexpr const char* kRobotWildcard = "Robot files (*.bot)|*.bot|All files (*.*)|*.*";
constexpr const char* kTextWildcard = "Text files (*.txt)|*.txt|All files (*.*)|*.*";
constexpr const char* kRosterWildcard = "Tournament roster files (*.ros)|*.ros|All files (*.*)|*.*";
constexpr const char* kRecordingWildcard = "Battle recordings (*.gxr)|*.gxr|All files (*.*)|*.*";
constexpr const char* kGifWildcard = "Animated GIF pictures (*.gif)|*.gif";

// The language keys of the web service's answers to the phone dialogs: the code request
// (whose catch-all text differs between the registration and the bind dialog), the
// registration, the password reset and the binding. "" where nothing is shown (a code
// sent).
//
// Threads: any.
#pragma once

#include <string>

enum class PhoneAnswer { RegisterDialogCode, BindDialogCode, Register, ResetPassword, Bind };

std::string PhoneAnswerKey(PhoneAnswer which, int errorCode);

// The password rule of the phone dialogs: 6 to 16 bytes, all 7-bit ASCII, so that
// the login dialog (1 to 16 such bytes) accepts every password they set.
bool IsPhonePassword(const std::string& text);

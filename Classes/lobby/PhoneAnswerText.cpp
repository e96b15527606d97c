/*
 * Maps the web service's error codes to language keys for the phone dialogs, and checks the
 * password rule. PhoneAnswerKey settles codes that read the same for every request first, then
 * picks a text by request.
 */
#include "lobby/PhoneAnswerText.h"

#include "base/Utils.h"

std::string PhoneAnswerKey(PhoneAnswer which, int errorCode) {
  switch (errorCode) {
    case 0:
      switch (which) {
        case PhoneAnswer::Register: return "REL_PhoneRegistSuccess";
        case PhoneAnswer::ResetPassword: return "REL_PwdModifySuccess";
        case PhoneAnswer::Bind: return "MYS_BindPhoneSuccess";
        // The two code requests show nothing on success.
        default: return "";
      }
    case 20: return "REL_PhoneNumberError";
    case 21: return "REL_OverFrequency";
    case 22: return "REL_SMSInterfaceError";
    case 23: return "REL_SMSVerifyFailed";
    case 24: return "REL_SMSCodeExpired";
    default: break;
  }
  // Code 30 has its own text for code requests and binding; registration and reset use their
  // general failure.
  const bool taken = errorCode == 30;
  switch (which) {
    case PhoneAnswer::RegisterDialogCode: return taken ? "REL_AlreadyRegistered" : "REL_SMSRequestError";
    case PhoneAnswer::BindDialogCode:
    case PhoneAnswer::Bind: return taken ? "REL_AlreadyRegistered" : "REL_BindPhoneFailure";
    case PhoneAnswer::Register: return "REL_PhoneRegistFailure";
    case PhoneAnswer::ResetPassword: return "REL_PwdModifyFailure";
  }
  return "";
}

bool IsPhonePassword(const std::string& text) {
  // The minimum length is tested here, the rest by checkIsPassword.
  return text.size() >= 6 && checkIsPassword(text) != 0;
}

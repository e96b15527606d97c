/*
 * Assembles the share texts from the text table; the link is the base text with the decimal user
 * id joined directly behind it.
 */
#include "base/ShareInfo.h"

#include "base/CGlobal.h"

std::string GetShareLink(uint32_t userId) {
  return CGlobal::getInstance()->GetText("NL_ShareURLBase") + std::to_string(userId);
}

ShareInfo GetShareInfo(uint32_t userId) {
  CGlobal* global = CGlobal::getInstance();
  ShareInfo info;
  info.title = global->GetText("NL_ShareTitle");
  info.content = global->GetText("NL_ShareContent");
  info.link = GetShareLink(userId);
  info.icon = global->GetText("NL_ShareIconURL");
  return info;
}

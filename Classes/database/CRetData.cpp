/*
 * Defines the three static order values, which start at zero.
 */
#include "database/CRetData.h"

int32_t CRetData::g_orderid = 0;
int32_t CRetData::g_buy_prop = 0;
int8_t CRetData::g_PayType = 0;

void CRetData::ResetForTests() {
  g_orderid = 0;
  g_buy_prop = 0;
  g_PayType = 0;
}

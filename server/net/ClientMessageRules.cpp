#include "server/net/ClientMessageRules.h"

namespace ddzserver {

namespace {

// Fixed bodies have minBody == maxBody; variable ones give their bounds.
constexpr ClientMessageRule kRules[] = {
    {0, 1, 8, 8},        // keep-alive answer
    {7, 11, 44, 44},     // room logon
    {8, 1, 5, 38},       // sit request: 5 + password bytes
    {8, 3, 0, 0},        {8, 4, 0, 0},  // status answer, leave the table
    {14, 8, 4, 4},       {14, 13, 0, 0},   {14, 14, 8, 8},
    {14, 29, 1, 1},      {14, 100, 1, 1},  {14, 109, 8, 8},
    {16, 100, 72, 72},   {16, 102, 8, 8},  {16, 104, 8, 8},
    {17, 1, 1, 1},       {17, 2, 1, 21},   {17, 3, 0, 0},    {17, 4, 4, 4},
    {17, 6, 1, 1},       {17, 7, 1, 1},    {17, 8, 0, 0},
    {17, 201, 1, 1},     {17, 202, 41, 41}, {17, 203, 0, 0}, {17, 204, 4, 4},
    {17, 206, 1, 1},     {17, 207, 1, 1},
    {18, 12, 264, 264},  {18, 13, 816, 1024},  // logon, registration (+ extension item)
    {21, 1, 0, 0},       {21, 105, 176, 176}, {21, 203, 4, 4},
    {22, 100, 104, 104}, {22, 102, 44, 44},  {22, 104, 44, 44},
    {23, 1, 1, 1},       {23, 2, 0, 0},      {23, 200, 16, 16 + 512}, {23, 201, 4, 4},
    {43, 1, 8, 8},       {43, 3, 8, 8},      {43, 10, 2, 2},  {43, 13, 8, 8},
    {43, 400, 4, 4},
    {100, 1, 2, 2},      // gateway
    {201, 9, 1, 1},
    {203, 2, 0, 0},      {203, 504, 8, 264}, {203, 506, 16, 16},
};

}  // namespace

const ClientMessageRule* FindClientMessage(uint16_t main, uint16_t sub) {
  for (const ClientMessageRule& rule : kRules) {
    if (rule.main == main && rule.sub == sub) return &rule;
  }
  return nullptr;
}

}  // namespace ddzserver

// The web service's answer to a payment the device host reported as finished
// (EN_NOTIFY_WEB_SMS_PAY_FINISHED): the player is told, and the wealth and props are
// asked for again, since a payment changes them. An error shows its web error text.
//
// Threads: main thread only.
#pragma once

// Registers the listener once; further calls do nothing.
void ListenForPayFinishedAnswers();

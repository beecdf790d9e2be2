/*
 * Declares the media calls' status type, where zero is success.
 */
#pragma once
extern "C" {
typedef enum { AMEDIA_OK = 0 } media_status_t;
}

/*
 * Asks the platform for the message's number during static initialization.
 */
#include "tarvello/tray_callback_message.h"

#include "platform/user/message_api.h"

const UINT WM_TRAY_CALLBACK = RegisterWindowMessageA("YourTrayCallbackMessage");

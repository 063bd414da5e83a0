// SDL's keys as the platform's virtual-key codes.
#include <SDL.h>

#include "display/sdl_screen.h"
#include "platform/window.h"

namespace display {

// Letters, digits, function keys and keypad 1–9 are matched by range, the rest by the case list.
// Anything else gives 0, which the screen's key handler takes as a key to drop, together with the
// text event that follows it.
int virtualKeyOf(int key) {
  // SDL's letter keycodes are the lowercase characters, so they fold onto uppercase: SDLK_c gives
  // 'A' + 2, which is 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return key;
  // Counts from VK_F1, so SDLK_F5 gives VK_F1 + 4. F13 and above fall through to 0.
  if (key >= SDLK_F1 && key <= SDLK_F12) return plat::VK_F1 + (key - SDLK_F1);
  // Keypad 1–9 land one past VK_NUMPAD0: SDLK_KP_3 gives VK_NUMPAD0 + 3. Keypad 0 is not in this
  // run and is matched in the switch.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return plat::VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_KP_0: return plat::VK_NUMPAD0;
    case SDLK_KP_PERIOD: return plat::VK_DECIMAL;
    case SDLK_KP_PLUS: return plat::VK_ADD;
    case SDLK_KP_MINUS: return plat::VK_SUBTRACT;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_DIVIDE: return 0x6F;
    // Both Enter keys give the same code, so a dialog cannot tell them apart.
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return plat::VK_RETURN;
    case SDLK_ESCAPE: return plat::VK_ESCAPE;
    case SDLK_TAB: return plat::VK_TAB;
    case SDLK_BACKSPACE: return plat::VK_BACK;
    case SDLK_DELETE: return plat::VK_DELETE;
    case SDLK_INSERT: return plat::VK_INSERT;
    case SDLK_SPACE: return plat::VK_SPACE;
    case SDLK_LEFT: return plat::VK_LEFT;
    case SDLK_RIGHT: return plat::VK_RIGHT;
    case SDLK_UP: return plat::VK_UP;
    case SDLK_DOWN: return plat::VK_DOWN;
    case SDLK_HOME: return plat::VK_HOME;
    case SDLK_END: return plat::VK_END;
    case SDLK_PAGEUP: return plat::VK_PRIOR;
    case SDLK_PAGEDOWN: return plat::VK_NEXT;
    // Left and right modifiers fold into one code each, as the platform has no separate ones here.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return plat::VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return plat::VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return plat::VK_MENU;
    case SDLK_CAPSLOCK: return plat::VK_CAPITAL;
    case SDLK_MINUS: return 0xBD;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_COMMA: return 0xBC;
    default: return 0;
  }
}

}  // namespace display

#include "tarvello/resident_app.h"

// The one application object; AfxWinMain finds it.
CResidentApp theApp;

int main() {
    return AfxWinMain();
}

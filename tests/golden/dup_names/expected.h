#define H_Menu   10
#define H_Menu   20
#define H_Exit   30

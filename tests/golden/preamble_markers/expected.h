#define H_Main_Menu   12
#define H_Trail__    3
#define H_Hot_^Keys^    0
#define H_Traile   77

#define H_Main_Menu   12
#define H_Trail__    3
#define H_Hot__Keys_    0
#define H_Trailer   77

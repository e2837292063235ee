#define H_Codes    1
#define H_Second    2

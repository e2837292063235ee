#define H_Tabbed_Start    8
#define H_    5

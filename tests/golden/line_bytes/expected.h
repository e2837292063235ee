#define H_Na_me    1
#define H_Open    2

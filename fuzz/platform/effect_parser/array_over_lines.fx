float4 a[999
   ];
